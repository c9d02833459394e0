/*
 * Streams chunks around the player and serves queries and edits on them. Update drives the cycle:
 * finished columns are swapped in, missing ones are scheduled, far unmodified chunks are dropped,
 * and the start area is announced once. Generation jobs write only their own column's results;
 * nothing here locks the chunk map, so the rest must stay on one thread. Edits share one path,
 * WriteCell, then AfterEdit, then FlushLight, which keeps damage, modified marks, listeners and
 * light in step. Reading a chunk that is not loaded gives air, while placing a voxel generates it
 * at once.
 */
#include "platform/voxel/World.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/WorkerPool.h"
#include "platform/voxel/WorldSave.h"

#include <algorithm>
#include <memory>
#include <glm/common.hpp>
#include <cmath>
#include <limits>

namespace Voxel
{
World::World(WorldContent content, std::unique_ptr<TerrainGenerator> generator, Stage::WorkerPool* workers)
    : _content(std::move(content)), _generator(std::move(generator)), _workers(workers), _light(_content.voxels)
{
    // A null generator falls back to the platform's own terrain. Init must get the world's
    // _content, not the constructor's parameter, which has been moved from; the base generator has
    // a pointer member for it. It also has to run before the first chunk is generated.
    if (!_generator) _generator = std::make_unique<TerrainGenerator>();
    _generator->Init(_content);
    _chunkGenerator = std::make_unique<ChunkGenerator>(_content, *_generator);
    _visibleDistance = _content.world.visibleDistance;
    _light.SetObjectLights(&_objectLights);
    _clock.SetDayCycleSpeed(_content.world.dayCycleSpeed);
    _clock.SetTimeOfDay(_content.world.startTimeOfDay);
}

World::~World()
{
    // Jobs hold a pointer to this world: let every one finish first.
    if (_workers) _workers->WaitDue(std::numeric_limits<double>::infinity());
}

void World::SetVisibleDistance(int chunks)
{
    // Both flags are needed: a larger distance leaves chunks to ask for, a shorter one leaves
    // chunks to drop, and neither shows as a move of the player.
    _visibleDistance = std::clamp(chunks, 1, 32);
    _needScan = true;
    _dropScan = true;
}

std::size_t World::EmptyChunkCount() const
{
    std::size_t n = 0;
    for (const auto& [key, chunk] : _chunks)
        if (!chunk.HasCells()) ++n;
    return n;
}

Chunk* World::FindChunk(const ChunkCoord& coord)
{
    auto it = _chunks.find(ChunkKey(coord));
    return it == _chunks.end() ? nullptr : &it->second;
}

const Chunk* World::FindChunk(const ChunkCoord& coord) const
{
    auto it = _chunks.find(ChunkKey(coord));
    return it == _chunks.end() ? nullptr : &it->second;
}

// --- streaming -------------------------------------------------------------------------------

bool World::Wanted(const ChunkCoord& c, const ChunkCoord& centre, int extra) const
{
    // The layers come from the world's height range, both ends included. The distance is compared
    // as squares, so with a visible distance of 8 and no extra a column is wanted up to a squared
    // distance of 64.
    const int lo = FloorDiv(_content.world.minHeight, ChunkSize), hi = FloorDiv(_content.world.maxHeight, ChunkSize);
    if (c.y < lo || c.y > hi) return false;
    const std::int64_t r = _visibleDistance + extra;
    return ColumnDistanceSquared(c, centre) <= r * r;
}

void World::Start(const glm::vec3& position)
{
    _started = true;
    // Clearing this lets onInitialised be raised again, for the new start area. Chunks loaded
    // around an earlier start are left to the drop pass of the next Update.
    _initialised = false;
    _startChunk = ChunkOfCell(WorldCell(position));
    _centre = _startChunk;
    _needScan = true;
    _dropScan = true;
}

void World::Schedule(const std::vector<ChunkCoord>& coords, double due)
{
    // One job a column: the column's noise is computed once for its chunks, and the chunks go
    // up from the lowest so each takes what grows into it from the one below. Columns go in
    // the order their chunks are swapped in (by x, then z), so the chunks of the first columns
    // can be swapped in while the workers make the next ones.
    std::vector<std::vector<ChunkCoord>> columns;
    // Maps a column, keyed as its chunk at y 0, to its place in columns, so chunks of one column
    // land in the same job whatever order they were asked for in.
    std::unordered_map<std::uint64_t, std::size_t> columnOf;
    for (const auto& c : coords)
    {
        const auto key = ChunkKey(c);
        // Inserting the key below while checking it here also removes duplicates within coords. A
        // key in _inFlight means the chunk has been asked for and its result has not been taken
        // yet.
        if (_inFlight.count(key) || _chunks.count(key)) continue;
        _inFlight.insert(key);
        const auto [it, inserted] = columnOf.try_emplace(ChunkKey({c.x, 0, c.z}), columns.size());
        if (inserted) columns.emplace_back();
        columns[it->second].push_back(c);
    }
    if (columns.empty()) return;
    for (auto& column : columns)
        std::sort(column.begin(), column.end(), [](const ChunkCoord& a, const ChunkCoord& b) { return a.y < b.y; });
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) {
        return a.front().x != b.front().x ? a.front().x < b.front().x : a.front().z < b.front().z;
    });
    auto generation = std::make_shared<Generation>();
    generation->due = due;
    generation->count = columns.size();
    generation->columns = std::make_unique<ColumnJob[]>(columns.size());
    // Columns with the same x form a slab, and slabDone points to the done flag of the slab's last
    // column. The loop runs backwards because each column copies the pointer from the one after
    // it. With columns at x 3, 3, 4, the third and second point to their own flags and the first
    // points to the second's.
    for (std::size_t i = columns.size(); i-- > 0;)
    {
        ColumnJob& job = generation->columns[i];
        job.chunks = std::move(columns[i]);
        const bool slabEnd = i + 1 == columns.size() || generation->columns[i + 1].chunks.front().x != job.chunks.front().x;
        job.slabDone = slabEnd ? &job.done : generation->columns[i + 1].slabDone;
    }
    _generations.push_back(generation);
    // The lambda holds a bare pointer to the generation. The batch given to the pool captures the
    // shared pointer beside it, so the columns outlive the jobs even after _generations has let go
    // of them.
    auto run = [this, g = generation.get()](std::size_t i) {
        ColumnJob& job = g->columns[i];
        // Published even when the generator throws: the swap-in then passes over the column.
        struct Publish
        {
            ColumnJob& job;
            ~Publish() { job.done.store(true, std::memory_order_release); }
        } publish{job};
        // The results are stored before publish goes out of scope, so the release store of done
        // makes them visible to the acquire load in SwapInDue.
        job.results = _chunkGenerator->GenerateColumn(job.chunks);
    };
    if (!_workers)
    {
        // Without a pool the columns are made here at once, but they still reach the world only
        // when SwapInDue sees their due time pass.
        for (std::size_t i = 0; i < generation->count; ++i) run(i);
        return;
    }
    _workers->RunBatchAt(due, generation->count, [generation, run](std::size_t i) { run(i); });
}

std::vector<ChunkCoord> World::SwapInDue(double clockSeconds)
{
    struct Entry
    {
        ChunkCoord coord;
        ColumnJob* job;
        std::size_t at; // its place in the job's results
    };
    std::vector<Entry> order;
    std::vector<std::shared_ptr<Generation>> due; // kept alive until their chunks are in
    for (auto it = _generations.begin(); it != _generations.end();)
    {
        if ((*it)->due > clockSeconds)
        {
            ++it;
            continue;
        }
        // The reference stays good after the shared pointer moves into due, since only the pointer
        // moves; the entries in order point into this generation until the function ends.
        const Generation& g = **it;
        for (std::size_t i = 0; i < g.count; ++i)
            for (std::size_t k = 0; k < g.columns[i].chunks.size(); ++k)
                order.push_back({g.columns[i].chunks[k], &g.columns[i], k});
        due.push_back(std::move(*it));
        it = _generations.erase(it);
    }
    std::vector<ChunkCoord> arrived;
    if (order.empty())
    {
        // With no chunks to take there may still be other work in the pool due by now, and Update
        // relies on it being finished as well.
        if (_workers) _workers->WaitDue(clockSeconds);
        return arrived;
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return ChunkLess(a.coord, b.coord); });
    arrived.reserve(order.size());
    std::size_t next = 0;
    // Swaps in, in order, every chunk whose column is done and behind which nothing is missing,
    // and says what to wait for next; last, once every job has finished, passes over the
    // columns that made nothing.
    const auto swapIn = [&](bool last) -> const std::atomic<bool>* {
        // next is kept between calls, so each call goes on where the last one stopped and no entry
        // is swapped in twice. An unfinished column holds back the ones behind it, which keeps the
        // arrival order independent of how fast the workers are.
        for (; next < order.size(); ++next)
        {
            Entry& e = order[next];
            if (!e.job->done.load(std::memory_order_acquire))
            {
                if (last) continue;
                // Waiting for the slab's last column avoids waking for each column in between.
                // That column can finish before this one, so once its flag is set the wait turns
                // to this column's own flag.
                return e.job->slabDone->load(std::memory_order_acquire) ? &e.job->done : e.job->slabDone;
            }
            if (e.at >= e.job->results.size()) continue; // the job failed (logged by the pool)
            _inFlight.erase(ChunkKey(e.coord));
            arrived.push_back(e.coord);
            SwapIn(std::move(e.job->results[e.at]));
        }
        return nullptr;
    };
    if (_workers)
    {
        _workers->WaitDue(clockSeconds, [&] { return swapIn(false); });
        // Whatever else of the pool's work is due by now (the world's is all done).
        _workers->WaitDue(clockSeconds);
    }
    // Without a pool this is the only pass and takes everything. With one it goes on behind a
    // column that never reported done.
    swapIn(true);
    return arrived;
}

void World::Update(double clockSeconds, const glm::vec3& player)
{
    _clockSeconds = clockSeconds;
    // 1. What is due is finished: swap it in, in chunk coordinate order.
    const std::vector<ChunkCoord> arrived = SwapInDue(clockSeconds);
    FlushLight();

    if (!_started) return;
    const ChunkCoord centre = ChunkOfCell(WorldCell(player));
    const bool moved = centre != _centre;
    _centre = centre;

    // 2. Ask for what is missing, nearest first. Only a move or a drop can make more missing:
    // everything asked for before is on its way.
    const int r = _visibleDistance;
    const int lo = FloorDiv(_content.world.minHeight, ChunkSize), hi = FloorDiv(_content.world.maxHeight, ChunkSize);
    // The second test compares with the centre of the last scan rather than with moved, so the
    // first update after Start, where the centre may not have moved, is covered by _needScan.
    const bool rescan = _needScan || _centre != _lastScanCentre;
    _needScan = false;
    _lastScanCentre = _centre;
    if (rescan)
    {
        std::vector<ChunkCoord> missing;
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx)
                for (int y = lo; y <= hi; ++y)
                {
                    // The loops cover a square of columns; Wanted cuts it to a circle. With r at
                    // 2, the corner offset (2, 2) has a squared distance of 8, above 4, and is
                    // left out.
                    const ChunkCoord c{_centre.x + dx, y, _centre.z + dz};
                    if (!Wanted(c, _centre, 0)) continue;
                    const auto key = ChunkKey(c);
                    if (!_chunks.count(key) && !_inFlight.count(key)) missing.push_back(c);
                }
        std::sort(missing.begin(), missing.end(), [&](const ChunkCoord& a, const ChunkCoord& b) {
            const std::int64_t da = ColumnDistanceSquared(a, _centre), db = ColumnDistanceSquared(b, _centre);
            return da != db ? da < db : ChunkLess(a, b);
        });
        Schedule(missing, clockSeconds);
    }

    // 3. Unmodified chunks well outside the distance go; they come back the same when needed.
    // Only a move or a shorter distance puts loaded chunks out of reach; otherwise only the
    // chunks that just arrived (asked for from where the player was) are looked at.
    const std::int64_t keep = static_cast<std::int64_t>(_visibleDistance + 2) * (_visibleDistance + 2);
    const auto far = [&](const Chunk& chunk) {
        // A modified chunk never counts as far: its edits could not be generated again, so it
        // stays loaded.
        return !chunk.IsModified() && ColumnDistanceSquared(chunk.Coord(), _centre) > keep;
    };
    std::vector<ChunkCoord> drop;
    if (moved || _dropScan)
    {
        for (const auto& [key, chunk] : _chunks)
            if (far(chunk)) drop.push_back(chunk.Coord());
    }
    else
    {
        for (const auto& c : arrived)
            if (const Chunk* chunk = FindChunk(c); chunk && far(*chunk)) drop.push_back(c);
    }
    _dropScan = false;
    if (!drop.empty())
    {
        // Sorting makes onChunkDropped come in chunk coordinate order, whatever order the map
        // gives.
        std::sort(drop.begin(), drop.end(), ChunkLess);
        std::unordered_set<std::uint64_t, ChunkKeyHash> dropped;
        for (const auto& c : drop)
        {
            _chunks.erase(ChunkKey(c));
            dropped.insert(ChunkKey(c));
        }
        // This takes effect in the next Update, as this one's scan is already past.
        _needScan = true;
        // What refers to the chunks by coordinates goes with them. A tree's root goes once neither
        // chunk its tree reaches (the root's and the one above) is loaded: while a part of the tree
        // stays (a changed chunk is kept), the part generated again joins the same tree.
        const auto gone = [this](const glm::ivec3& root) {
            const ChunkCoord c = ChunkOfCell(root);
            return !FindChunk(c) && !FindChunk({c.x, c.y + 1, c.z});
        };
        for (auto it = _treeIndexByRoot.begin(); it != _treeIndexByRoot.end();)
            it = gone(it->second.root) ? _treeIndexByRoot.erase(it) : std::next(it);
        for (auto it = _objectLights.begin(); it != _objectLights.end();)
            it = dropped.count(ChunkKey(ChunkOfCell(it->second.first))) ? _objectLights.erase(it) : std::next(it);
        // The events come after the chunks, tree roots and lights are gone, so a handler that
        // looks a dropped chunk up finds nothing.
        for (const auto& c : drop) onChunkDropped.Invoke(c);
    }

    // 4. The start area is ready once nothing wanted around the start is missing.
    if (!_initialised)
    {
        // The test is made around _startChunk, not around the player, who may have moved on while
        // the area loads. A chunk without cells counts as present, since only its entry in the map
        // is asked for.
        bool ready = true;
        for (int dz = -r; dz <= r && ready; ++dz)
            for (int dx = -r; dx <= r && ready; ++dx)
                for (int y = lo; y <= hi; ++y)
                {
                    const ChunkCoord c{_startChunk.x + dx, y, _startChunk.z + dz};
                    if (Wanted(c, _startChunk, 0) && !_chunks.count(ChunkKey(c)))
                    {
                        ready = false;
                        break;
                    }
                }
        if (ready)
        {
            _initialised = true;
            onInitialised.Invoke();
        }
    }
}

void World::GenerateBox(const ChunkCoord& min, const ChunkCoord& max)
{
    std::vector<ChunkCoord> box;
    for (int z = min.z; z <= max.z; ++z)
        for (int x = min.x; x <= max.x; ++x)
            for (int y = min.y; y <= max.y; ++y) box.push_back({x, y, z});
    Schedule(box, _clockSeconds);
    _dropScan = true; // the box may lie far from the player
    const bool wasStarted = _started;
    // With _started off, Update stops after the swap-in, so the zero position is never used and no
    // scan or drop runs. The jobs were scheduled for the current clock, which makes them due at
    // once: the box is loaded when this returns, and the clock does not advance.
    _started = false;
    Update(_clockSeconds, glm::vec3(0.0f));
    _started = wasStarted;
}

int World::TreeIndexForRoot(const glm::ivec3& root, int /*model*/)
{
    // The parts of one tree in two chunks share its index, whichever arrives first.
    auto [it, inserted] = _treeIndexByRoot.try_emplace(CellKey(root), TreeRoot{root, 0});
    // The placeholder 0 is replaced only for a new root; a root already known keeps the index its
    // first part was given.
    if (inserted) it->second.index = ++_treeCounter;
    return it->second.index;
}

std::vector<std::pair<glm::ivec3, int>> World::TreeRoots() const
{
    std::vector<std::pair<glm::ivec3, int>> roots;
    roots.reserve(_treeIndexByRoot.size());
    for (const auto& [key, tree] : _treeIndexByRoot) roots.emplace_back(tree.root, tree.index);
    // Ordered by index, then by cell key, so the list does not depend on the map's own order.
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : CellKey(a.first) < CellKey(b.first);
    });
    return roots;
}

void World::RestoreTreeRoot(const glm::ivec3& root, int index)
{
    // A root already known takes the given index in place of its own.
    _treeIndexByRoot.insert_or_assign(CellKey(root), TreeRoot{root, index});
}

void World::SwapIn(ChunkResult result)
{
    const auto key = ChunkKey(result.coord);
    if (_chunks.count(key)) return; // made meanwhile (an edit generated it at once)
    Chunk& chunk = _chunks.emplace(key, std::move(result.chunk)).first->second;
    const ChunkCoord coord = result.coord;
    // GetTerrainHeight searches between these two layers, so each path that adds a chunk has to
    // widen them, or ground above or below would be missed.
    _highestLayer = std::max(_highestLayer, coord.y);
    _lowestLayer = std::min(_lowestLayer, coord.y);

    for (const auto& tree : result.trees)
    {
        const int index = TreeIndexForRoot(tree.root, tree.model);
        if (!AddToTreeController) continue;
        // The voxels are indices into this chunk, and whether one is a log is read from the cell
        // itself. A tree reaching into the chunk above is reported once per chunk, under one
        // index.
        for (const auto v : tree.voxels)
            AddToTreeController(index, tree.model, coord, v, _content.voxels.Get(chunk.TypeAt(v)).isLog);
    }
    if (SummonMob)
        for (const auto& s : result.summons) SummonMob(s.kind, s.position);

    // The light is joined before onChunkLoaded, so listeners meet the chunk with that step done.
    _light.Seam(chunk, [this](const ChunkCoord& c) { return FindChunk(c); });
    onChunkLoaded.Invoke(coord);
}

Chunk& World::GenerateNow(const ChunkCoord& coord)
{
    if (Chunk* c = FindChunk(coord)) return *c;
    // This generates on the calling thread. If the same chunk is also in flight, its key stays
    // there and the later result is discarded by SwapIn, so edits made in the meantime survive.
    SwapIn(_chunkGenerator->Generate(coord));
    _dropScan = true; // it may lie far from the player
    return *FindChunk(coord);
}

Chunk* World::GetChunk(const glm::vec3& point, bool create)
{
    const ChunkCoord c = ChunkOfCell(WorldCell(point));
    if (Chunk* chunk = FindChunk(c)) return chunk;
    return create ? &GenerateNow(c) : nullptr;
}

// --- queries ---------------------------------------------------------------------------------

VoxelCell World::GetVoxelAtCell(const glm::ivec3& cell) const
{
    const Chunk* chunk = FindChunk(ChunkOfCell(cell));
    // An unloaded chunk reads as a default cell: air, no flags, no light. Callers that must tell
    // it from real air have to ask FindChunk.
    if (!chunk) return VoxelCell{};
    return chunk->Get(IndexOfCell(cell));
}

VoxelCell World::GetVoxel(const glm::vec3& point) const { return GetVoxelAtCell(WorldCell(point)); }

const VoxelDefinition* World::GetVoxelDefinition(const glm::vec3& point) const
{
    const VoxelCell c = GetVoxel(point);
    return c.IsEmpty() ? nullptr : &_content.voxels.Get(c.type);
}

float World::GetTerrainHeight(float x, float z, bool includeWater) const
{
    const int wx = static_cast<int>(std::floor(x)), wz = static_cast<int>(std::floor(z));
    const int lo = std::min(FloorDiv(_content.world.minHeight, ChunkSize) - 1, _lowestLayer);
    // Searches from the highest layer ever loaded downwards, passing over gaps and chunks without
    // cells. The result is the top face of the cell found: layer 2 with y 5 gives 2 * 16 + 5 + 1 =
    // 38.
    for (int cy = _highestLayer; cy >= lo; --cy)
    {
        const Chunk* chunk = FindChunk({FloorDiv(wx, ChunkSize), cy, FloorDiv(wz, ChunkSize)});
        if (!chunk || !chunk->HasCells()) continue;
        for (int y = 15; y >= 0; --y)
        {
            const VoxelCell c = chunk->Get(VoxelIndexOf(Mod16(wx), y, Mod16(wz)));
            if (c.IsEmpty()) continue;
            const auto& d = _content.voxels.Get(c.type);
            if ((c.IsSolid() && !d.isVegetation) || (includeWater && d.isWater))
                return static_cast<float>(cy * 16 + y + 1);
        }
    }
    // Not loaded: what the generator would make there.
    const ColumnInfo col = _generator->Column(wx, wz);
    int ground = col.groundLevel;
    if (includeWater) ground = std::max(ground, _content.world.EffectiveWaterLevel());
    return static_cast<float>(ground + 1);
}

bool World::IsCollision(const glm::vec3& point) const
{
    const VoxelCell c = GetVoxel(point);
    // Keep this equal to VoxelWorldCollider::IsSolidCell, or point tests and physics bodies would
    // disagree about the same cell.
    return c.IsSolid() && !_content.voxels.Get(c.type).isVegetation && !(c.flags & VoxelFlagDynamic);
}

VoxelHitInfo World::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            bool includeWater) const
{
    VoxelHitInfo info;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Written as negated comparisons so that NaN is refused along with a zero direction or a
    // negative distance.
    if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return info;
    const glm::vec3 d = direction / len;
    // Vegetation can be hit although it does not collide. Air and voxels turned into free objects
    // let the ray through, and so does water unless it is asked for.
    auto hittable = [&](const glm::ivec3& cell, VoxelType& type) {
        const VoxelCell c = GetVoxelAtCell(cell);
        if (c.IsEmpty() || (c.flags & VoxelFlagDynamic)) return false;
        if (!includeWater && _content.voxels.Get(c.type).isWater) return false;
        type = c.type;
        return true;
    };
    glm::ivec3 cell = WorldCell(origin);
    glm::ivec3 step{0};
    glm::vec3 tMax{0.0f}, tDelta{0.0f};
    // tMax is the distance along the ray to the next cell border on an axis, tDelta the distance
    // between two borders. From x 2.25 straight along +x, cell 2 gives tMax 0.75 and tDelta 1;
    // along -x tMax is 0.25. An axis the ray does not move on gets infinity and is never chosen.
    for (int a = 0; a < 3; ++a)
    {
        if (d[a] > 0.0f)
        {
            step[a] = 1;
            tDelta[a] = 1.0f / d[a];
            tMax[a] = (static_cast<float>(cell[a]) + 1.0f - origin[a]) * tDelta[a];
        }
        else if (d[a] < 0.0f)
        {
            step[a] = -1;
            tDelta[a] = -1.0f / d[a];
            tMax[a] = (origin[a] - static_cast<float>(cell[a])) * tDelta[a];
        }
        else
        {
            tDelta[a] = tMax[a] = std::numeric_limits<float>::infinity();
        }
    }
    float t = 0.0f;
    glm::ivec3 normal{0};
    // A cell only touched at an edge or corner is crossed as if the ray stepped x, then y, then z.
    for (int guard = 0; guard < 100000; ++guard)
    {
        VoxelType type = AirVoxel;
        if (hittable(cell, type))
        {
            info.hit = true;
            info.cell = cell;
            info.chunk = ChunkOfCell(cell);
            info.voxelIndex = IndexOfCell(cell);
            info.voxelCenter = glm::vec3(cell) + glm::vec3(0.5f);
            info.normal = normal;
            info.voxelType = type;
            info.distance = t;
            info.point = origin + d * t;
            return info;
        }
        int axis = 0;
        // Strict comparisons leave a tie with the lower axis, which gives the x, y, z order at
        // edges and corners.
        if (tMax[1] < tMax[axis]) axis = 1;
        if (tMax[2] < tMax[axis]) axis = 2;
        t = tMax[axis];
        if (t > maxDistance) break;
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        normal = glm::ivec3(0);
        // The face entered looks back along the step: moving +x into a cell hits its -x face, so
        // cell + normal is the cell the ray came from.
        normal[axis] = -step[axis];
    }
    return info;
}

// --- edits -----------------------------------------------------------------------------------

void World::WriteCell(Chunk& chunk, int index, VoxelType type)
{
    const auto& d = _content.voxels.Get(type);
    VoxelCell& c = chunk.Cells()[index];
    c.type = type;
    c.content = type == AirVoxel ? 0 : d.content;
    c.opacity = type == AirVoxel ? 0 : d.opacity;
    // Assigning the flags rather than adding to them also ends a dynamic state the old voxel had.
    // Damage is forgotten for the same reason: it belonged to the voxel that was here. Light is
    // left alone, so AfterEdit and FlushLight have to follow.
    c.flags = VoxelFlagChanged;
    _damage.erase(CellKey(CellOf(chunk.Coord(), index)));
}

void World::AfterEdit(Chunk& chunk, int index)
{
    // The modified mark keeps the chunk from being dropped by Update and puts it in
    // ModifiedChunks. The light is only queued here, so an edit of many cells can write them all
    // first and relight in one go.
    chunk.SetModified(true);
    chunk.AddChangedVoxel();
    ++_changedVoxels;
    _dirtyLight.push_back(CellOf(chunk.Coord(), index));
    onChunkChanged.Invoke(chunk.Coord());
    // A cell on a face changes how the neighbour across it looks.
    const glm::ivec3 l = LocalOf(index);
    // A cell on an edge or corner reports more than one neighbour. Local (0, 5, 15) raises the
    // event for the chunk itself, for the one at x - 1 and for the one at z + 1, the latter two
    // only if loaded.
    for (int a = 0; a < 3; ++a)
        if (l[a] == 0 || l[a] == 15)
        {
            glm::ivec3 d{0};
            d[a] = l[a] == 0 ? -1 : 1;
            if (FindChunk(chunk.Coord() + d)) onChunkChanged.Invoke(chunk.Coord() + d);
        }
}

void World::FlushLight()
{
    auto find = [this](const ChunkCoord& c) { return FindChunk(c); };
    for (const auto& cell : _dirtyLight) _light.UpdateCell(cell, find);
    _dirtyLight.clear();
}

void World::SetLightSource(const glm::ivec3& cell, int level)
{
    level = std::clamp(level, 0, MaxLight);
    // An unchanged level ends here and saves the relight. Level 0 is stored as no entry, which
    // LightSource reads back as 0.
    if (level == LightSource(cell)) return;
    if (level == 0)
        _objectLights.erase(CellKey(cell));
    else
        _objectLights[CellKey(cell)] = {cell, level};
    // In an unloaded chunk the source is only remembered, in the table _light was given in the
    // constructor.
    if (!FindChunk(ChunkOfCell(cell))) return;
    std::vector<ChunkCoord> changed;
    _light.UpdateCell(cell, [this](const ChunkCoord& c) { return FindChunk(c); }, &changed);
    for (const ChunkCoord& c : changed) onChunkChanged.Invoke(c);
}

bool World::RefreshChunk(const ChunkCoord& chunk)
{
    if (!FindChunk(chunk)) return false;
    onChunkChanged.Invoke(chunk);
    return true;
}

int World::LightSource(const glm::ivec3& cell) const
{
    auto it = _objectLights.find(CellKey(cell));
    return it == _objectLights.end() ? 0 : it->second.second;
}

void World::RelightBox(const ChunkCoord& min, const ChunkCoord& max)
{
    _light.Relight(min, max, [this](const ChunkCoord& c) { return FindChunk(c); });
}

bool World::SetVoxel(const glm::ivec3& cell, VoxelType type)
{
    // Nothing about the present voxel is checked: any type in the table is written over whatever
    // is there, and air clears the cell.
    if (type >= _content.voxels.Count()) return false;
    Chunk& chunk = GenerateNow(ChunkOfCell(cell));
    const int index = IndexOfCell(cell);
    WriteCell(chunk, index, type);
    AfterEdit(chunk, index);
    FlushLight();
    return true;
}

bool World::PlaceVoxel(const glm::ivec3& cell, VoxelType type)
{
    if (type == AirVoxel || type >= _content.voxels.Count()) return false;
    Chunk& chunk = GenerateNow(ChunkOfCell(cell));
    const int index = IndexOfCell(cell);
    const VoxelCell here = chunk.Get(index);
    const auto& d = _content.voxels.Get(here.type);
    // Only air, water and vegetation give way to a placed voxel. The chunk has been generated by
    // now, so it stays loaded even when the placing is refused.
    if (!here.IsEmpty() && !d.isWater && !d.isVegetation) return false;
    WriteCell(chunk, index, type);
    AfterEdit(chunk, index);
    FlushLight();
    return true;
}

DamageResult World::DamageVoxel(const glm::ivec3& cell, int damage)
{
    const VoxelCell here = GetVoxelAtCell(cell);
    if (here.IsEmpty() || !FindChunk(ChunkOfCell(cell))) return DamageResult::None;
    const auto& d = _content.voxels.Get(here.type);
    const int resistance = d.resistancePoints;
    if (resistance == 0 || d.isWater) return DamageResult::None;
    if (resistance >= 255) return DamageResult::Unbreakable;
    if (damage <= 0) return DamageResult::None;
    // The first hit starts from full resistance. With 10 points and hits of 4, the cell is left at
    // 6, then 2, and the third hit destroys it; a pause longer than the damage duration before
    // that hit makes it 10 - 4 = 6 again.
    auto [it, fresh] = _damage.try_emplace(CellKey(cell), Damage{resistance, _clockSeconds});
    // Left alone for the damage duration, a voxel is whole again.
    if (!fresh && _clockSeconds - it->second.lastHit > _content.world.damageDuration) it->second.left = resistance;
    it->second.left -= damage;
    it->second.lastHit = _clockSeconds;
    if (it->second.left > 0) return DamageResult::Damaged;
    // Erased before DestroyVoxel, whose WriteCell and handlers can change the damage table and
    // leave this iterator dangling.
    _damage.erase(it);
    DestroyVoxel(cell);
    return DamageResult::Destroyed;
}

VoxelDamage World::GetVoxelDamage(const glm::ivec3& cell) const
{
    const VoxelCell here = GetVoxelAtCell(cell);
    if (here.IsEmpty() || !FindChunk(ChunkOfCell(cell))) return {};
    const auto& d = _content.voxels.Get(here.type);
    const int resistance = d.resistancePoints;
    if (resistance == 0 || resistance >= 255 || d.isWater) return {};
    auto it = _damage.find(CellKey(cell));
    // This uses the same expiry test as DamageVoxel but changes nothing; the old entry stays until
    // the next hit resets it or an edit removes it.
    if (it == _damage.end() || _clockSeconds - it->second.lastHit > _content.world.damageDuration)
        return {resistance, resistance};
    return {std::clamp(it->second.left, 0, resistance), resistance};
}

bool World::DestroyVoxel(const glm::ivec3& cell)
{
    Chunk* chunk = FindChunk(ChunkOfCell(cell));
    if (!chunk) return false;
    const int index = IndexOfCell(cell);
    // The type is kept because the write below replaces it, while the log test and
    // onVoxelDestroyed still need it. Resistance is not looked at; that is DamageVoxel's part.
    const VoxelType type = chunk->TypeAt(index);
    if (type == AirVoxel) return false;
    const glm::ivec3 aboveCell = cell + glm::ivec3(0, 1, 0);
    if (Chunk* above = FindChunk(ChunkOfCell(aboveCell)))
    {
        const int aboveIndex = IndexOfCell(aboveCell);
        if (_content.voxels.Get(above->TypeAt(aboveIndex)).isVegetation)
        {
            WriteCell(*above, aboveIndex, AirVoxel);
            AfterEdit(*above, aboveIndex);
        }
        // Raised while the voxel below is still in place, and also when the cell above holds no
        // vegetation. It needs the chunk above to be loaded.
        onVoxelUnderDestroyed.Invoke(above->Coord(), aboveIndex);
    }
    // Handlers may have edited: find the chunk again.
    chunk = FindChunk(ChunkOfCell(cell));
    WriteCell(*chunk, index, AirVoxel);
    AfterEdit(*chunk, index);
    // RemoveLogs is called once the cell is air, so whatever it examines no longer includes this
    // log.
    if (_content.voxels.Get(type).isLog && RemoveLogs) RemoveLogs(chunk->Coord(), index);
    onVoxelDestroyed.Invoke(ChunkOfCell(cell), index, type);
    FlushLight();
    return true;
}

bool World::FastDestroy(const ChunkCoord& coord, int voxelIndex, bool notifyTree)
{
    Chunk* chunk = FindChunk(coord);
    if (!chunk || voxelIndex < 0 || voxelIndex >= ChunkVoxels) return false;
    const VoxelType type = chunk->TypeAt(voxelIndex);
    if (type == AirVoxel) return false;
    WriteCell(*chunk, voxelIndex, AirVoxel);
    AfterEdit(*chunk, voxelIndex);
    // Unlike DestroyVoxel, this leaves vegetation above standing and raises neither
    // onVoxelUnderDestroyed nor onVoxelDestroyed. With notifyTree false, logs can be removed
    // without RemoveLogs being called for each.
    if (notifyTree && _content.voxels.Get(type).isLog && RemoveLogs) RemoveLogs(coord, voxelIndex);
    FlushLight();
    return true;
}

int World::PutTree(const glm::ivec3& root, int model)
{
    if (model < 0 || model >= static_cast<int>(_content.trees.size())) return -1;
    const int treeIndex = ++_treeCounter;
    const auto& tree = _content.trees[static_cast<std::size_t>(model)];
    for (const auto& v : tree.voxels)
    {
        const glm::ivec3 cell = root + v.offset;
        Chunk& chunk = GenerateNow(ChunkOfCell(cell));
        const int index = IndexOfCell(cell);
        const auto& here = _content.voxels.Get(chunk.TypeAt(index));
        const auto& mine = _content.voxels.Get(v.type);
        // A voxel of the tree that finds its cell taken is skipped and the rest still grows. Logs
        // may replace leaves, but leaves replace neither logs nor other leaves; only cells really
        // written are reported to the tree controller.
        if (!(chunk.TypeAt(index) == AirVoxel || here.isVegetation || (mine.isLog && here.isLeave))) continue;
        WriteCell(chunk, index, v.type);
        AfterEdit(chunk, index);
        if (AddToTreeController) AddToTreeController(treeIndex, model, chunk.Coord(), index, mine.isLog);
    }
    // One flush for the whole tree, so the light is worked out from its finished shape.
    FlushLight();
    return treeIndex;
}

void World::SetVoxelDynamic(const ChunkCoord& coord, int voxelIndex)
{
    Chunk* chunk = FindChunk(coord);
    if (!chunk || chunk->TypeAt(voxelIndex) == AirVoxel) return;
    // The cell keeps its type, so PlaceVoxel still finds it taken, while collision and ray casts
    // pass through. This does not go through AfterEdit, so no relight is queued.
    chunk->Cells()[voxelIndex].flags |= VoxelFlagDynamic;
    onChunkChanged.Invoke(coord);
    onVoxelDynamicChanged.Invoke(coord, voxelIndex, true);
}

void World::VoxelCancelDynamic(const ChunkCoord& coord, int voxelIndex)
{
    Chunk* chunk = FindChunk(coord);
    // A cell that is not dynamic is left alone, so a repeated cancel raises no events.
    if (!chunk || !chunk->HasCells() || !(chunk->Get(voxelIndex).flags & VoxelFlagDynamic)) return;
    chunk->Cells()[voxelIndex].flags &= static_cast<std::uint8_t>(~VoxelFlagDynamic);
    onChunkChanged.Invoke(coord);
    onVoxelDynamicChanged.Invoke(coord, voxelIndex, false);
}

// --- save ------------------------------------------------------------------------------------

void World::RegisterSavedObject(ISaveGameObject* object)
{
    // Null and objects already listed are ignored. The list holds bare pointers, so an object has
    // to unregister before it is destroyed.
    if (object && std::find(_savedObjects.begin(), _savedObjects.end(), object) == _savedObjects.end())
        _savedObjects.push_back(object);
}

void World::UnregisterSavedObject(ISaveGameObject* object)
{
    _savedObjects.erase(std::remove(_savedObjects.begin(), _savedObjects.end(), object), _savedObjects.end());
}

std::vector<const Chunk*> World::ModifiedChunks() const
{
    std::vector<const Chunk*> out;
    for (const auto& [key, chunk] : _chunks)
        if (chunk.IsModified()) out.push_back(&chunk);
    // Sorted so the result does not depend on the map's order. The pointers refer to the world's
    // own chunks and end when InstallSavedChunk replaces one.
    std::sort(out.begin(), out.end(), [](const Chunk* a, const Chunk* b) { return ChunkLess(a->Coord(), b->Coord()); });
    return out;
}

void World::ComputeSky(Chunk& chunk) const
{
    const int b = ChunkOrigin(chunk.Coord()).y;
    const int water = _content.world.EffectiveWaterLevel();
    std::array<ColumnInfo, 256> columns;
    _generator->FillColumns(chunk.Coord(), columns);
    // A column is open to the sky when the higher of ground and water lies below the chunk's top.
    // For a chunk starting at y 32, ground at 40 gives 40 < 48, open; ground at 48 is not. The
    // heights come from the generator, not from the chunk's cells.
    for (int c = 0; c < 256; ++c)
        chunk.SetSkyColumn(c, std::max(columns[static_cast<std::size_t>(c)].groundLevel, water) < b + 16);
}

Chunk& World::InstallSavedChunk(Chunk chunk)
{
    const ChunkCoord coord = chunk.Coord();
    // A result still on its way for this chunk is discarded by SwapIn, which finds the key taken,
    // so it cannot overwrite the saved cells.
    _inFlight.erase(ChunkKey(coord));
    _chunks.erase(ChunkKey(coord));
    Chunk& placed = _chunks.emplace(ChunkKey(coord), std::move(chunk)).first->second;
    _highestLayer = std::max(_highestLayer, coord.y);
    _lowestLayer = std::min(_lowestLayer, coord.y);
    // Marked modified again, so the chunk stays loaded and is part of the next ModifiedChunks.
    placed.SetModified(true);
    if (placed.HasCells()) ComputeSky(placed);
    _light.LightChunkAlone(placed);
    _light.Seam(placed, [this](const ChunkCoord& c) { return FindChunk(c); });
    onChunkLoaded.Invoke(coord);
    return placed;
}

bool World::SaveGame(const std::string& path) { return WorldSave::Save(*this, path).ok; }

bool World::LoadGame(const std::string& path) { return WorldSave::Load(*this, path).ok; }

} // namespace Voxel
