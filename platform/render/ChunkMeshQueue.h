// Keeps chunk meshes up to date. Refresh requests are merged: asking for the
// same chunk many times in a frame (lights ask every frame) meshes it once.
// Each frame Dispatch captures the requested chunks on the main thread (the
// source shares their cells, which costs next to nothing) and hands them to
// the worker pool in small batches as it goes (the workers mesh the first
// while the rest are captured), where each worker fills its snapshot and
// meshes it; Collect hands finished meshes back on the main thread in a fixed
// order (chunk coordinates), dropping any that a newer request has overtaken.
// Edits are urgent: the edited chunk and every neighbour whose snapshot holds
// the edited cell are remeshed together in a batch of their own, and Collect
// waits for it (helping), so an edit shows, seamless, in the same frame.
#pragma once

#include "platform/render/ChunkMesh.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/IChunkSource.h"

#include "platform/stage/tasks/WorkerPool.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Render
{

class ChunkMeshQueue
{
public:
    ChunkMeshQueue(const VoxelLookTable& looks, Stage::WorkerPool& workers);
    ~ChunkMeshQueue();
    ChunkMeshQueue(const ChunkMeshQueue&) = delete;
    ChunkMeshQueue& operator=(const ChunkMeshQueue&) = delete;

    void Request(const ChunkCoord& coord, bool urgent = false);
    // After the cell at world coordinates changed: its chunk and the touched neighbours, urgently.
    void RequestAroundCell(int wx, int wy, int wz);
    // The chunks whose snapshots hold a world cell (its own and up to seven neighbours).
    static std::vector<ChunkCoord> ChunksHolding(int wx, int wy, int wz);

    // Snapshots requested chunks that are ready and sends them to the workers; at most
    // budget non-urgent ones a call (urgent ones always go; budget 0 sends only them).
    // dueTime is the clock's now.
    void Dispatch(const IChunkSource& source, double dueTime, int budget = 64);
    // Finished meshes in coordinate order; waits for the urgent ones first.
    std::vector<std::unique_ptr<ChunkMesh>> Collect();

    std::size_t PendingRequests() const { return _requested.size(); }
    std::size_t InFlight() const;
    // Chunk centre the non-urgent work is sorted by (nearest first).
    void SetFocus(const ChunkCoord& focus) { _focus = focus; }

private:
    // One Dispatch's chunks, meshed by the pool; each slot is written by the job of its index
    // and published by its flag.
    struct Batch
    {
        struct Item
        {
            ChunkCoord coord;
            std::uint64_t sequence = 0;
            SnapshotFill fill;
        };
        std::vector<Item> items;
        std::vector<std::unique_ptr<ChunkMesh>> meshes;
        std::unique_ptr<std::atomic<bool>[]> done;
        std::vector<bool> taken; // main thread only
        std::size_t left = 0;    // items not taken yet
        Stage::WorkerPool::BatchHandle handle;
    };
    void Send(std::vector<Batch::Item> items, double dueTime, bool urgent);

    const VoxelLookTable& _looks;
    Stage::WorkerPool& _workers;
    std::map<ChunkCoord, bool> _requested; // merged requests: urgent or not
    std::map<ChunkCoord, std::uint64_t> _latest;
    std::uint64_t _sequence = 0;
    ChunkCoord _focus;
    std::vector<std::shared_ptr<Batch>> _batches; // sent, not all collected
    std::vector<std::shared_ptr<Batch>> _urgent;  // of those, the urgent ones not waited for
};

} // namespace Render
