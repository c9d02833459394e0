/*
 * Turns merged remesh requests into numbered jobs for the worker pool and gives back only the
 * newest mesh of each chunk. Requests wait in _requested until Dispatch finds their chunk ready,
 * records a fresh sequence number in _latest and captures it; Send then packs the captures into a
 * batch. Workers touch only their own slot of a batch and the shared look table, while the request
 * maps and batch lists are used without locks by the calling thread. Collect compares each
 * finished mesh's number with _latest to decide whether it is still wanted.
 */
#include "platform/render/ChunkMeshQueue.h"


#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Render
{

ChunkMeshQueue::ChunkMeshQueue(const VoxelLookTable& looks, Stage::WorkerPool& workers) : _looks(looks), _workers(workers) {}

ChunkMeshQueue::~ChunkMeshQueue()
{
    // Jobs read the look table and their batch: none may outlive them.
    for (const auto& b : _batches) _workers.Wait(b->handle);
}

void ChunkMeshQueue::Request(const ChunkCoord& coord, bool urgent)
{
    // emplace leaves an existing entry alone, so a repeated request can raise a chunk to urgent
    // but never lower it.
    auto [it, inserted] = _requested.emplace(coord, urgent);
    if (!inserted) it->second = it->second || urgent;
}

std::vector<ChunkCoord> ChunkMeshQueue::ChunksHolding(int wx, int wy, int wz)
{
    constexpr int N = ChunkSnapshot::Size;
    const int c[3] = {Voxel::FloorDiv(wx, N), Voxel::FloorDiv(wy, N), Voxel::FloorDiv(wz, N)};
    const int w[3] = {wx, wy, wz};
    std::vector<int> offsets[3];
    for (int a = 0; a < 3; ++a)
    {
        // A cell on a chunk's border is also held by the neighbour across it. With 16 cells a
        // side, x = 32 is local 0 of chunk 2, so chunk 1 is added too; a cell at a chunk's corner
        // gives 2 x 2 x 2 = 8 chunks.
        const int local = w[a] - c[a] * N;
        offsets[a].push_back(0);
        if (local == 0) offsets[a].push_back(-1);
        if (local == N - 1) offsets[a].push_back(1);
    }
    std::vector<ChunkCoord> out;
    for (int dx : offsets[0])
        for (int dy : offsets[1])
            for (int dz : offsets[2]) out.push_back({c[0] + dx, c[1] + dy, c[2] + dz});
    std::sort(out.begin(), out.end());
    return out;
}

void ChunkMeshQueue::RequestAroundCell(int wx, int wy, int wz)
{
    for (const auto& c : ChunksHolding(wx, wy, wz)) Request(c, true);
}

std::size_t ChunkMeshQueue::InFlight() const
{
    std::size_t n = 0;
    for (const auto& b : _batches) n += b->left;
    return n;
}

void ChunkMeshQueue::Dispatch(const IChunkSource& source, double dueTime, int budget)
{
    if (_requested.empty()) return;
    // Works on a copy, since the loop below erases from _requested. The map's coordinate order
    // also settles ties in the stable sort, so equal distances always go in the same order.
    std::vector<std::pair<ChunkCoord, bool>> order(_requested.begin(), _requested.end());
    const auto distance = [&](const ChunkCoord& c) {
        return std::abs(c.x - _focus.x) + std::abs(c.y - _focus.y) + std::abs(c.z - _focus.z);
    };
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second;
        return distance(a.first) < distance(b.first);
    });
    // Urgent ones come first and go as one batch; the others go in small batches as they are
    // captured, so the workers mesh the first while this thread captures the next (on a single
    // core they would only take turns with it: there the frame's chunks go as one batch).
    const std::size_t PerBatch = _workers.Cores() > 1 ? 32 : static_cast<std::size_t>(-1);
    std::vector<Batch::Item> urgentItems, items;
    int sent = 0;
    for (const auto& [coord, urgent] : order)
    {
        // Urgent requests sort first, so everything after this point is non-urgent too and simply
        // stays requested for a later call.
        if (!urgent && sent >= budget) break;
        if (!source.IsReady(coord)) continue; // stays requested until its chunk is there
        const std::uint64_t sequence = ++_sequence;
        // From here on, any mesh of this chunk still in flight under a lower number is outdated.
        _latest[coord] = sequence;
        _requested.erase(coord);
        if (urgent)
        {
            urgentItems.push_back({coord, sequence, source.Capture(coord)});
            continue;
        }
        // The urgent batch leaves before the first ordinary chunk is captured. exchange leaves the
        // list empty, so later Send calls with it do nothing.
        if (!urgentItems.empty()) Send(std::exchange(urgentItems, {}), dueTime, true);
        items.push_back({coord, sequence, source.Capture(coord)});
        ++sent;
        if (items.size() == PerBatch) Send(std::exchange(items, {}), dueTime, false);
    }
    Send(std::move(urgentItems), dueTime, true);
    Send(std::move(items), dueTime, false);
}

void ChunkMeshQueue::Send(std::vector<Batch::Item> items, double dueTime, bool urgent)
{
    if (items.empty()) return;
    auto batch = std::make_shared<Batch>();
    const std::size_t n = items.size();
    batch->items = std::move(items);
    batch->meshes.resize(n);
    batch->done = std::make_unique<std::atomic<bool>[]>(n);
    batch->taken.assign(n, false);
    batch->left = n;
    // Jobs hold a plain pointer: _batches keeps the batch alive until every item is taken, and the
    // destructor waits for the rest. The vectors get their full size before the jobs start, so
    // slots never move.
    Batch* b = batch.get();
    const VoxelLookTable* looks = &_looks;
    batch->handle = _workers.RunBatchAt(dueTime, n, [b, looks](std::size_t i) {
        // Each thread's own snapshot and vertex lists, reused: a mesh keeps only what it holds.
        thread_local ChunkSnapshot snapshot;
        thread_local ChunkMesh scratch;
        Batch::Item& item = b->items[i];
        item.fill(snapshot);
        item.fill = nullptr; // the world's cells are not held longer than needed
        snapshot.coord = item.coord;
        ChunkMesher(*looks).Mesh(snapshot, scratch);
        auto mesh = std::make_unique<ChunkMesh>();
        mesh->coord = scratch.coord;
        mesh->opaque.assign(scratch.opaque.begin(), scratch.opaque.end());
        mesh->cutout.assign(scratch.cutout.begin(), scratch.cutout.end());
        mesh->water.assign(scratch.water.begin(), scratch.water.end());
        b->meshes[i] = std::move(mesh);
        // Set last: the release pairs with the acquire in Collect, so whoever sees the flag also
        // sees the finished mesh pointer.
        b->done[i].store(true, std::memory_order_release);
    });
    if (urgent) _urgent.push_back(batch);
    _batches.push_back(std::move(batch));
}

std::vector<std::unique_ptr<ChunkMesh>> ChunkMeshQueue::Collect()
{
    for (const auto& b : _urgent) _workers.Wait(b->handle);
    _urgent.clear();
    std::map<ChunkCoord, std::pair<std::uint64_t, std::unique_ptr<ChunkMesh>>> done;
    for (const auto& b : _batches)
        for (std::size_t i = 0; i < b->items.size(); ++i)
        {
            // Ordinary batches are not waited for; unfinished items are left for a later Collect,
            // and taken stops one being handed over twice.
            if (b->taken[i] || !b->done[i].load(std::memory_order_acquire)) continue;
            b->taken[i] = true;
            --b->left;
            auto& slot = done[b->items[i].coord];
            // If several meshes of one chunk finished since the last call, the highest sequence
            // wins.
            if (!slot.second || slot.first < b->items[i].sequence) slot = {b->items[i].sequence, std::move(b->meshes[i])};
        }
    _batches.erase(std::remove_if(_batches.begin(), _batches.end(), [](const auto& b) { return b->left == 0; }),
                   _batches.end());
    std::vector<std::unique_ptr<ChunkMesh>> out;
    for (auto& [coord, d] : done)
    {
        // Say a chunk was sent as 5 and again as 9. If 5 arrives first it differs from 9 and is
        // dropped; if 9 arrives first its entry is erased, and 5 later finds none and is dropped
        // as well.
        auto it = _latest.find(coord);
        if (it == _latest.end() || d.first != it->second) continue; // overtaken by a newer request
        _latest.erase(it);
        out.push_back(std::move(d.second));
    }
    return out;
}

} // namespace Render
