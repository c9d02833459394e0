#include "platform/voxel/LightEngine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Voxel
{
namespace
{
constexpr std::uint8_t Blocked = 255;
}

void LightEngine::Prepare(int nx, int ny, int nz)
{
    _px = nx * ChunkSize + 2;
    _py = ny * ChunkSize + 2;
    _pz = nz * ChunkSize + 2;
    const auto n = static_cast<std::size_t>(_px) * static_cast<std::size_t>(_py) * static_cast<std::size_t>(_pz);
    _opacity.assign(n, Blocked);
    _sun.assign(n, 0);
    _point.assign(n, 0);
}

int LightEngine::ObjectLight(const glm::ivec3& cell) const
{
    if (!_objectLights || _objectLights->empty()) return 0;
    auto it = _objectLights->find(CellKey(cell));
    return it == _objectLights->end() ? 0 : it->second.second;
}

void LightEngine::RefreshEmission()
{
    // One entry for every value a cell's type can hold (types past the table give no light), so
    // the loops over cells look up without a bounds test.
    if (_emissionTypes == _definitions->Count()) return;
    _emissionTypes = _definitions->Count();
    _emission.assign(std::size_t{1} << 16, 0);
    for (std::size_t t = 0; t < _emissionTypes && t < _emission.size(); ++t)
        _emission[t] = static_cast<std::uint8_t>(_definitions->Get(static_cast<VoxelType>(t)).lightEmitted);
}

namespace
{
// One channel of a cell's light byte: sun (high nibble) or point (low nibble).
template <bool Sun> int LevelOf(const VoxelCell& c) { return Sun ? c.light >> 4 : c.light & 15; }
template <bool Sun> void SetLevel(VoxelCell& c, int level)
{
    c.light = static_cast<std::uint8_t>(Sun ? (level << 4) | (c.light & 15) : (c.light & 0xF0) | level);
}
int OpacityOf(const VoxelCell& c) { return c.opacity < FullOpacity ? c.opacity : FullOpacity; }

// Spreads one channel within a chunk lit alone: each receiver pulls its brighter neighbours in
// as sources, then light flows from the sources, losing one a cell plus the opacity (full sky
// falls down into a clear cell without loss).
template <bool Sun, class Receivers>
void SpreadAlone(VoxelCell* cells, const Receivers& receivers, std::vector<std::uint32_t>& queue)
{
    queue.clear();
    for (const int i : receivers)
    {
        const int o = OpacityOf(cells[i]);
        const int l = LevelOf<Sun>(cells[i]);
        if (o >= FullOpacity - 1 || l >= MaxLight - 1 - o) continue;
        const int x = i & 15, z = (i >> 4) & 15, y = i >> 8;
        const auto pull = [&](int n, bool above) {
            const int ln = LevelOf<Sun>(cells[n]);
            const int cand = (Sun && above && ln == MaxLight && o == 0) ? MaxLight : ln - 1 - o;
            if (cand > l) queue.push_back(static_cast<std::uint32_t>(n));
        };
        if (x != 15) pull(i + 1, false);
        if (x != 0) pull(i - 1, false);
        if (z != 15) pull(i + ONE_Z_ROW, false);
        if (z != 0) pull(i - ONE_Z_ROW, false);
        if (y != 15) pull(i + ONE_Y_ROW, true);
        if (y != 0) pull(i - ONE_Y_ROW, false);
    }
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const int i = static_cast<int>(queue[head]);
        const int l = LevelOf<Sun>(cells[i]);
        if (l <= 1) continue;
        const int x = i & 15, z = (i >> 4) & 15;
        const auto give = [&](int n, bool below) {
            const int on = OpacityOf(cells[n]);
            const int cand = (Sun && below && l == MaxLight && on == 0) ? MaxLight : l - 1 - on;
            if (cand > LevelOf<Sun>(cells[n]))
            {
                SetLevel<Sun>(cells[n], cand);
                queue.push_back(static_cast<std::uint32_t>(n));
            }
        };
        // +x, -x, +z, -z, +y, -y.
        if (x != 15) give(i + 1, false);
        if (x != 0) give(i - 1, false);
        if (z != 15) give(i + ONE_Z_ROW, false);
        if (z != 0) give(i - ONE_Z_ROW, false);
        if (i < ChunkVoxels - ONE_Y_ROW) give(i + ONE_Y_ROW, false);
        if (i >= ONE_Y_ROW) give(i - ONE_Y_ROW, true);
    }
}

// Every index of a chunk, as a range.
struct AllCells
{
    struct It
    {
        int i;
        int operator*() const { return i; }
        It& operator++()
        {
            ++i;
            return *this;
        }
        bool operator!=(const It& o) const { return i != o.i; }
    };
    It begin() const { return {0}; }
    It end() const { return {ChunkVoxels}; }
};
} // namespace

void LightEngine::LightChunkAlone(Chunk& chunk)
{
    // The box code for one chunk without neighbours, on the chunk's own cells: no shell to
    // fill, no copies in and out of a padded volume. Generation runs this once for every chunk,
    // so it is worth its own loop.
    if (!chunk.HasCells())
    {
        const ChunkCoord c = chunk.Coord();
        Relight(c, c, [&](const ChunkCoord& at) -> Chunk* { return at == c ? &chunk : nullptr; });
        return;
    }
    RefreshEmission();
    VoxelCell* cells = chunk.Cells();
    const std::uint8_t* const emission = _emission.data(); // every type has an entry
    std::uint8_t bright = 0;
    // One pass from the top layer down writes each cell's light: its own emission, and the sky
    // falling straight down its column (full through clear cells, then losing one a cell plus
    // the opacity). On the way it notes the cells that may still take sunlight from a
    // neighbour: open ones short of full sky. In a chunk of ground and open sky those are few
    // (water, under leaves, beside a cliff), so the sideways spread starts from them instead of
    // testing every cell.
    std::uint8_t falling[256];
    for (int column = 0; column < 256; ++column) falling[column] = chunk.IsSkyColumn(column) ? MaxLight : 0;
    std::vector<std::uint16_t>& receivers = _receivers;
    receivers.clear();
    for (int y = 15; y >= 0; --y)
        for (int column = 0; column < 256; ++column)
        {
            VoxelCell& cell = cells[column + y * ONE_Y_ROW];
            const int o = OpacityOf(cell);
            const std::uint8_t e = emission[cell.type];
            bright |= e;
            const int above = falling[column];
            const int s = (above == MaxLight && o == 0) ? MaxLight : std::max(0, above - 1 - o);
            falling[column] = static_cast<std::uint8_t>(s);
            cell.light = static_cast<std::uint8_t>((s << 4) | e);
            if (o < FullOpacity - 1 && s != MaxLight) receivers.push_back(static_cast<std::uint16_t>(column + y * ONE_Y_ROW));
        }
    SpreadAlone<true>(cells, receivers, _queue);
    // Point light: every open cell may receive (emitters are rare in generated ground).
    if (bright > 1) SpreadAlone<false>(cells, AllCells{}, _queue);
}

void LightEngine::Relight(const ChunkCoord& min, const ChunkCoord& max, const FindChunk& find)
{
    const int nx = max.x - min.x + 1, ny = max.y - min.y + 1, nz = max.z - min.z + 1;
    Prepare(nx, ny, nz);
    const int strideY = _px * _pz;
    RefreshEmission();
    const std::uint8_t* const emission = _emission.data();
    const std::size_t emissionCount = _emission.size();
    auto padded = [&](int x, int y, int z) { return static_cast<std::size_t>(x + z * _px + y * strideY); };

    bool anyPoint = false;
    // A box of one chunk with nothing loaded around it has a dark shell but for the sky.
    bool alone = nx == 1 && ny == 1 && nz == 1;
    if (alone)
        for (int dy = -1; dy <= 1 && alone; ++dy)
            for (int dz = -1; dz <= 1 && alone; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy || dz) && find(min + glm::ivec3(dx, dy, dz)))
                    {
                        alone = false;
                        break;
                    }
    // Inner cells from the chunks of the box; an all-air chunk is clear everywhere.
    std::vector<Chunk*> boxChunks(static_cast<std::size_t>(nx * ny * nz), nullptr);
    for (int cy = 0; cy < ny; ++cy)
        for (int cz = 0; cz < nz; ++cz)
            for (int cx = 0; cx < nx; ++cx)
            {
                Chunk* chunk = find(min + glm::ivec3(cx, cy, cz));
                boxChunks[static_cast<std::size_t>(cx + cz * nx + cy * nx * nz)] = chunk;
                if (!chunk) continue;
                const VoxelCell* cells = chunk->CellsIfAny();
                for (int y = 0; y < ChunkSize; ++y)
                    for (int z = 0; z < ChunkSize; ++z)
                    {
                        const std::size_t row = padded(cx * 16 + 1, cy * 16 + y + 1, cz * 16 + z + 1);
                        if (!cells)
                        {
                            std::fill_n(&_opacity[row], ChunkSize, 0);
                            continue;
                        }
                        const VoxelCell* src = cells + VoxelIndexOf(0, y, z);
                        std::uint8_t* const op = _opacity.data() + row;
                        std::uint8_t* const pt = _point.data() + row;
                        std::uint8_t bright = 0;
                        for (int x = 0; x < ChunkSize; ++x)
                        {
                            const VoxelCell cell = src[x];
                            op[x] = std::min<std::uint8_t>(cell.opacity, FullOpacity);
                            const std::uint8_t e = cell.type < emissionCount ? emission[cell.type] : 0;
                            pt[x] = e;
                            bright |= e;
                        }
                        anyPoint |= bright > 1;
                    }
            }

    // Objects that give light, inside the box.
    if (_objectLights)
        for (const auto& [key, entry] : *_objectLights)
        {
            const glm::ivec3 l = entry.first - ChunkOrigin(min);
            if (l.x < 0 || l.y < 0 || l.z < 0 || l.x >= nx * 16 || l.y >= ny * 16 || l.z >= nz * 16) continue;
            if (!find(ChunkOfCell(entry.first))) continue;
            std::uint8_t& p = _point[padded(l.x + 1, l.y + 1, l.z + 1)];
            p = std::max<std::uint8_t>(p, static_cast<std::uint8_t>(std::clamp(entry.second, 0, MaxLight)));
            anyPoint |= entry.second > 1;
        }

    // The shell: light of the loaded cells just outside the box, kept fixed.
    ChunkCoord cachedCoord{std::numeric_limits<int>::min()};
    const Chunk* cached = nullptr;
    auto cachedFind = [&](const ChunkCoord& at) {
        if (at != cachedCoord)
        {
            cachedCoord = at;
            cached = find(at);
        }
        return cached;
    };
    auto outsideLight = [&](const glm::ivec3& cell) -> std::uint8_t {
        const Chunk* chunk = cachedFind(ChunkOfCell(cell));
        return chunk ? chunk->Get(IndexOfCell(cell)).light : 0;
    };
    const glm::ivec3 base = ChunkOrigin(min) - glm::ivec3(1);
    auto shell = [&](int x, int y, int z) {
        const std::uint8_t l = outsideLight(base + glm::ivec3{x, y, z});
        const std::size_t i = padded(x, y, z);
        _sun[i] = l >> 4;
        _point[i] = l & 15;
        anyPoint |= (l & 15) > 1;
    };
    for (int y = 1; y < _py - 1 && !alone; ++y)
        for (int z = 1; z < _pz - 1; ++z)
        {
            shell(0, y, z);
            shell(_px - 1, y, z);
        }
    for (int y = 1; y < _py - 1 && !alone; ++y)
        for (int x = 1; x < _px - 1; ++x)
        {
            shell(x, y, 0);
            shell(x, y, _pz - 1);
        }
    for (int z = 1; z < _pz - 1; ++z)
        for (int x = 1; x < _px - 1; ++x)
        {
            if (!alone) shell(x, 0, z);
            // Above the box: the chunk above when loaded, else the sky of the top chunk's columns.
            const glm::ivec3 above = base + glm::ivec3{x, _py - 1, z};
            const std::size_t i = padded(x, _py - 1, z);
            if (const Chunk* up = alone ? nullptr : cachedFind(ChunkOfCell(above)))
            {
                const std::uint8_t l = up->Get(IndexOfCell(above)).light;
                _sun[i] = l >> 4;
                _point[i] = l & 15;
                anyPoint |= (l & 15) > 1;
            }
            else
            {
                const Chunk* top = boxChunks[static_cast<std::size_t>((x - 1) / 16 + ((z - 1) / 16) * nx + (ny - 1) * nx * nz)];
                const int column = ((x - 1) & 15) + ((z - 1) & 15) * 16;
                _sun[i] = top && top->IsSkyColumn(column) ? MaxLight : 0;
            }
        }

    // Sky columns straight down, then both kinds of light spread.
    for (int z = 1; z < _pz - 1; ++z)
        for (int x = 1; x < _px - 1; ++x)
        {
            int s = _sun[padded(x, _py - 1, z)];
            for (int y = _py - 2; y >= 1 && s > 0; --y)
            {
                const std::size_t i = padded(x, y, z);
                const int op = _opacity[i];
                if (op == Blocked) break;
                s = (s == MaxLight && op == 0) ? MaxLight : std::max(0, s - 1 - op);
                _sun[i] = static_cast<std::uint8_t>(s);
            }
        }
    Propagate(_sun, true);
    if (anyPoint) Propagate(_point, false);

    // Back into the chunks; an all-air chunk keeps no cells while its light is even.
    for (int cy = 0; cy < ny; ++cy)
        for (int cz = 0; cz < nz; ++cz)
            for (int cx = 0; cx < nx; ++cx)
            {
                Chunk* chunk = boxChunks[static_cast<std::size_t>(cx + cz * nx + cy * nx * nz)];
                if (!chunk) continue;
                auto rowAt = [&](int y, int z) {
                    return padded(cx * 16 + 1, cy * 16 + y + 1, cz * 16 + z + 1);
                };
                if (!chunk->HasCells())
                {
                    const std::size_t r0 = rowAt(0, 0);
                    const std::uint8_t first = PackLight(_sun[r0], _point[r0]);
                    bool even = true;
                    for (int y = 0; y < 16 && even; ++y)
                        for (int z = 0; z < 16 && even; ++z)
                        {
                            const std::size_t r = rowAt(y, z);
                            for (int x = 0; x < 16; ++x)
                                if (PackLight(_sun[r + static_cast<std::size_t>(x)], _point[r + static_cast<std::size_t>(x)]) != first)
                                {
                                    even = false;
                                    break;
                                }
                        }
                    if (even)
                    {
                        chunk->SetUniformLight(first);
                        continue;
                    }
                }
                VoxelCell* cells = chunk->Cells();
                for (int y = 0; y < 16; ++y)
                    for (int z = 0; z < 16; ++z)
                    {
                        VoxelCell* dst = cells + VoxelIndexOf(0, y, z);
                        const std::uint8_t* sun = &_sun[rowAt(y, z)];
                        const std::uint8_t* point = &_point[rowAt(y, z)];
                        for (int x = 0; x < 16; ++x) dst[x].light = static_cast<std::uint8_t>((sun[x] << 4) | point[x]);
                    }
            }
}

void LightEngine::Propagate(std::vector<std::uint8_t>& level, bool sun)
{
    const int strideY = _px * _pz;
    const int offsets[6] = {1, -1, _px, -_px, strideY, -strideY};
    _queue.clear();
    std::uint8_t* const lv = level.data();
    const std::uint8_t* const opacity = _opacity.data();
    auto give = [&](std::size_t n, int cand) {
        if (cand > lv[n])
        {
            lv[n] = static_cast<std::uint8_t>(cand);
            _queue.push_back(static_cast<std::uint32_t>(n));
        }
    };
    // Seeds, found from the receiving side: a cell that light can still enter (not opaque, not
    // at full level) pulls in a brighter inner neighbour as a source; a brighter shell
    // neighbour raises it directly, so the walk below never starts from the shell. Most
    // cells are opaque ground or open sky and are passed over with one or two tests.
    for (int y = 1; y < _py - 1; ++y)
        for (int z = 1; z < _pz - 1; ++z)
        {
            const std::size_t row = static_cast<std::size_t>(z * _px + y * strideY);
            for (int x = 1; x < _px - 1; ++x)
            {
                const std::size_t i = row + static_cast<std::size_t>(x);
                const int op = opacity[i];
                if (op >= FullOpacity - 1) continue;
                const int l = lv[i];
                if (l >= MaxLight - 1 - op) continue;
                for (int d = 0; d < 6; ++d)
                {
                    const std::size_t n = static_cast<std::size_t>(static_cast<long long>(i) + offsets[d]);
                    const int ln = lv[n];
                    const int cand = (sun && d == 4 && ln == MaxLight && op == 0) ? MaxLight : ln - 1 - op;
                    if (cand <= lv[i]) continue;
                    if (opacity[n] == Blocked)
                        give(i, cand);
                    else
                        _queue.push_back(static_cast<std::uint32_t>(n));
                }
            }
        }
    for (std::size_t head = 0; head < _queue.size(); ++head)
    {
        const std::uint32_t i = _queue[head];
        const int l = lv[i];
        if (l <= 1) continue;
        for (int d = 0; d < 6; ++d)
        {
            const std::size_t n = static_cast<std::size_t>(static_cast<long long>(i) + offsets[d]);
            const int op = opacity[n];
            if (op == Blocked) continue;
            give(n, (sun && d == 5 && l == MaxLight && op == 0) ? MaxLight : l - 1 - op);
        }
    }
}

void LightEngine::Seam(Chunk& chunk, const FindChunk& find)
{
    // A box of the chunk and its face neighbours would relight them whole; raising across
    // the faces only touches cells whose light actually changes.
    struct Cell
    {
        Chunk* chunk;
        int index;
    };
    std::vector<Cell> queue;
    const ChunkCoord c = chunk.Coord();
    auto raise = [&](Chunk* to, int ti, int sun, int point) {
        const VoxelCell cell = to->Get(ti);
        const int op = std::min<int>(cell.opacity, FullOpacity);
        if (op >= FullOpacity) return;
        const int s = std::max(0, sun - 1 - op), p = std::max(0, point - 1 - op);
        if (s <= cell.Sun() && p <= cell.Point()) return;
        to->Cells()[ti].light = PackLight(std::max(s, cell.Sun()), std::max(p, cell.Point()));
        queue.push_back({to, ti});
    };
    // Faces: the neighbour's cells next to ours raise ours, ours raise theirs. Two cells of the
    // same light leave each other as they are (a level only rises from a brighter one, and
    // full sky falls only into a cell short of it), which is nearly every pair: dark rock
    // against dark rock, open sky against open sky.
    const glm::ivec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    constexpr int strides[3] = {1, ONE_Y_ROW, ONE_Z_ROW};
    for (int f = 0; f < 6; ++f)
    {
        const glm::ivec3 d = dirs[f];
        Chunk* other = find(c + d);
        if (!other) continue;
        // Both faces evenly lit alike (dark rock against dark rock, open sky against open sky):
        // nothing differs anywhere on them.
        const std::uint16_t mineEven = chunk.FaceLight(f), theirEven = other->FaceLight(f ^ 1);
        if (mineEven != Chunk::UnevenFace && mineEven == theirEven) continue;
        const int axis = d.x ? 0 : (d.y ? 1 : 2);
        const int edge = (d[axis] > 0) ? 15 : 0;
        const int sa = strides[(axis + 1) % 3], sb = strides[(axis + 2) % 3];
        const int mineBase = edge * strides[axis], theirBase = (15 - edge) * strides[axis];
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
            {
                const int mi = mineBase + a * sa + b * sb;
                const int ti = theirBase + a * sa + b * sb;
                const VoxelCell m = chunk.Get(mi), t = other->Get(ti);
                if (m.light == t.light) continue;
                // Full sky falls down through a face without loss.
                if (d.y == 1 && t.Sun() == MaxLight && m.opacity == 0 && m.Sun() < MaxLight)
                {
                    chunk.Cells()[mi].light = PackLight(MaxLight, m.Point());
                    queue.push_back({&chunk, mi});
                }
                else
                    raise(&chunk, mi, t.Sun(), t.Point());
                if (d.y == -1 && m.Sun() == MaxLight && t.opacity == 0 && t.Sun() < MaxLight)
                {
                    other->Cells()[ti].light = PackLight(MaxLight, t.Point());
                    queue.push_back({other, ti});
                }
                else
                    raise(other, ti, chunk.Get(mi).Sun(), chunk.Get(mi).Point());
            }
    }
    // Spread the raised cells within their own chunk.
    for (std::size_t head = 0; head < queue.size(); ++head)
    {
        const Cell cur = queue[head];
        const VoxelCell cell = cur.chunk->Get(cur.index);
        const glm::ivec3 p = LocalOf(cur.index);
        for (int d = 0; d < 6; ++d)
        {
            glm::ivec3 q = p + dirs[d];
            if (q.x < 0 || q.y < 0 || q.z < 0 || q.x > 15 || q.y > 15 || q.z > 15) continue;
            const int qi = VoxelIndexOf(q.x, q.y, q.z);
            const VoxelCell n = cur.chunk->Get(qi);
            if (d == 3 && cell.Sun() == MaxLight && n.opacity == 0 && n.Sun() < MaxLight)
            {
                cur.chunk->Cells()[qi].light = PackLight(MaxLight, n.Point());
                queue.push_back({cur.chunk, qi});
                continue;
            }
            raise(cur.chunk, qi, cell.Sun(), cell.Point());
        }
    }
}

void LightEngine::UpdateCell(const glm::ivec3& cell, const FindChunk& find, std::vector<ChunkCoord>* changed)
{
    RefreshEmission();
    ChunkCoord cachedCoord{std::numeric_limits<int>::min()};
    Chunk* cached = nullptr;
    auto chunkOf = [&](const glm::ivec3& c) -> Chunk* {
        const ChunkCoord k = ChunkOfCell(c);
        if (k != cachedCoord)
        {
            cachedCoord = k;
            cached = find(k);
        }
        return cached;
    };
    std::vector<Chunk*> touched;
    auto get = [&](const glm::ivec3& c, bool sun, int& level, int& opacity) {
        Chunk* k = chunkOf(c);
        if (!k) return false;
        const VoxelCell v = k->Get(IndexOfCell(c));
        level = sun ? v.Sun() : v.Point();
        opacity = std::min<int>(v.opacity, FullOpacity);
        return true;
    };
    auto set = [&](const glm::ivec3& c, bool sun, int level) {
        Chunk* k = chunkOf(c);
        if (!k->HasCells()) touched.push_back(k);
        VoxelCell& v = k->Cells()[IndexOfCell(c)];
        v.light = sun ? PackLight(level, v.Point()) : PackLight(v.Sun(), level);
        if (changed && std::find(changed->begin(), changed->end(), k->Coord()) == changed->end())
            changed->push_back(k->Coord());
    };
    // Full sky above a cell of a top layer: the chunk above is not loaded and the column is open.
    auto skyAbove = [&](const glm::ivec3& c) {
        if (Mod16(c.y) != 15) return false;
        Chunk* k = chunkOf(c);
        if (!k || chunkOf(c + glm::ivec3(0, 1, 0))) return false;
        return chunkOf(c)->IsSkyColumn(Mod16(c.x) + Mod16(c.z) * 16);
    };
    const glm::ivec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}}; // 5: down

    for (const bool sun : {false, true})
    {
        std::vector<std::pair<glm::ivec3, int>> removed;
        std::vector<glm::ivec3> add;
        int level = 0, opacity = 0;
        if (!get(cell, sun, level, opacity)) return;
        // 1. Take away what the cell held and everything that came from it.
        if (level > 0)
        {
            set(cell, sun, 0);
            removed.push_back({cell, level});
        }
        for (std::size_t head = 0; head < removed.size(); ++head)
        {
            const auto [p, l] = removed[head];
            for (int d = 0; d < 6; ++d)
            {
                const glm::ivec3 n = p + dirs[d];
                int ln = 0, on = 0;
                if (!get(n, sun, ln, on) || ln == 0) continue;
                const bool derived = ln < l || (sun && d == 5 && l == MaxLight && ln == MaxLight);
                if (derived)
                {
                    set(n, sun, 0);
                    removed.push_back({n, ln});
                }
                else
                    add.push_back(n);
            }
        }
        // 2. What flows back: the cell's own light, its neighbours, the sky over top-layer cells.
        if (!sun)
        {
            const VoxelType type = chunkOf(cell)->TypeAt(IndexOfCell(cell));
            const int emit = std::max(type < _emission.size() ? int{_emission[type]} : 0, ObjectLight(cell));
            if (emit > 0)
            {
                set(cell, false, emit);
                add.push_back(cell);
            }
        }
        for (const auto& d : dirs)
        {
            int ln = 0, on = 0;
            if (get(cell + d, sun, ln, on) && ln > 0) add.push_back(cell + d);
        }
        if (sun)
        {
            removed.push_back({cell, 0});
            for (const auto& [p, l] : removed)
            {
                int lp = 0, op = 0;
                if (skyAbove(p) && get(p, true, lp, op))
                {
                    const int s = op == 0 ? MaxLight : std::max(0, MaxLight - 1 - op);
                    if (s > lp)
                    {
                        set(p, true, s);
                        add.push_back(p);
                    }
                }
            }
        }
        // 3. Spread.
        for (std::size_t head = 0; head < add.size(); ++head)
        {
            const glm::ivec3 p = add[head];
            int l = 0, op = 0;
            if (!get(p, sun, l, op) || l <= 1) continue;
            for (int d = 0; d < 6; ++d)
            {
                const glm::ivec3 n = p + dirs[d];
                int ln = 0, on = 0;
                if (!get(n, sun, ln, on)) continue;
                const int cand = (sun && d == 5 && l == MaxLight && on == 0) ? MaxLight : l - 1 - on;
                if (cand > ln)
                {
                    set(n, sun, cand);
                    add.push_back(n);
                }
            }
        }
    }
    for (Chunk* k : touched) k->CompactIfEmpty();
}

} // namespace Voxel
