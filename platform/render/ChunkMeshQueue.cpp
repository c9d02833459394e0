#include "platform/render/ChunkMeshQueue.h"

#include "platform/stage/tasks/WorkerPool.h"

#include <algorithm>
#include <cstdlib>

namespace Render
{

ChunkMeshQueue::ChunkMeshQueue(const VoxelLookTable& looks, Stage::WorkerPool& workers)
    : _looks(looks), _workers(workers), _shared(std::make_shared<Shared>())
{
}

ChunkMeshQueue::~ChunkMeshQueue()
{
    // Jobs hold the shared state, not this queue; wait so none outlives the look table.
    std::unique_lock lock(_shared->mutex);
    _shared->changed.wait(lock, [&] { return _shared->inFlight == 0; });
}

void ChunkMeshQueue::Request(const ChunkCoord& coord, bool urgent)
{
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
    std::lock_guard lock(_shared->mutex);
    return static_cast<std::size_t>(_shared->inFlight);
}

void ChunkMeshQueue::Dispatch(const IChunkSource& source, double dueTime, int budget)
{
    std::vector<std::pair<ChunkCoord, bool>> order(_requested.begin(), _requested.end());
    const auto distance = [&](const ChunkCoord& c) {
        return std::abs(c.x - _focus.x) + std::abs(c.y - _focus.y) + std::abs(c.z - _focus.z);
    };
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second;
        return distance(a.first) < distance(b.first);
    });
    int sent = 0;
    for (const auto& [coord, urgent] : order)
    {
        if (!urgent && sent >= budget) break;
        if (!source.IsReady(coord)) continue; // stays requested until its chunk is there
        auto snapshot = std::make_shared<ChunkSnapshot>();
        source.Snapshot(coord, *snapshot);
        snapshot->coord = coord;
        const std::uint64_t sequence = ++_sequence;
        _latest[coord] = sequence;
        _requested.erase(coord);
        if (!urgent) ++sent;
        {
            std::lock_guard lock(_shared->mutex);
            ++_shared->inFlight;
            if (urgent) ++_shared->urgentInFlight;
        }
        auto shared = _shared;
        const VoxelLookTable* looks = &_looks;
        _workers.RunAt(dueTime, [shared, looks, snapshot, sequence, urgent] {
            auto mesh = std::make_unique<ChunkMesh>();
            ChunkMesher(*looks).Mesh(*snapshot, *mesh);
            std::lock_guard lock(shared->mutex);
            auto& slot = shared->done[snapshot->coord];
            if (!slot.mesh || slot.sequence < sequence) slot = Done{sequence, std::move(mesh)};
            --shared->inFlight;
            if (urgent) --shared->urgentInFlight;
            shared->changed.notify_all();
        });
    }
}

std::vector<std::unique_ptr<ChunkMesh>> ChunkMeshQueue::Collect()
{
    std::map<ChunkCoord, Done> done;
    {
        std::unique_lock lock(_shared->mutex);
        _shared->changed.wait(lock, [&] { return _shared->urgentInFlight == 0; });
        done.swap(_shared->done);
    }
    std::vector<std::unique_ptr<ChunkMesh>> out;
    for (auto& [coord, d] : done)
    {
        auto it = _latest.find(coord);
        if (it == _latest.end() || d.sequence != it->second) continue; // overtaken by a newer request
        _latest.erase(it);
        out.push_back(std::move(d.mesh));
    }
    return out;
}

} // namespace Render
