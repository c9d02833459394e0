// Where the renderer takes chunks from: the voxel world (or, until a game
// scene exists, the client's preview world). Called on the main thread only.
// A snapshot is either taken at once (Snapshot) or captured (Capture): what
// the chunk and its neighbours hold now is kept, cheaply, for a worker to
// fill the snapshot from later while the world goes on changing.
#pragma once

#include "platform/render/ChunkSnapshot.h"

#include <functional>
#include <memory>
#include <vector>

namespace Render
{

// Fills a snapshot with what its source held when it was captured; runs on any thread.
using SnapshotFill = std::function<void(ChunkSnapshot&)>;

class IChunkSource
{
public:
    virtual ~IChunkSource() = default;
    // Whether the chunk is generated and lit, so it can be meshed.
    virtual bool IsReady(const ChunkCoord& coord) const = 0;
    // Copies the chunk and the border of its neighbours (cells of missing neighbours read as air in sunlight).
    virtual void Snapshot(const ChunkCoord& coord, ChunkSnapshot& out) const = 0;
    // The snapshot of the chunk as it is now, to be filled later on any thread. A source that
    // cannot keep its state cheaply takes the snapshot now.
    virtual SnapshotFill Capture(const ChunkCoord& coord) const
    {
        auto taken = std::make_shared<ChunkSnapshot>();
        Snapshot(coord, *taken);
        return [taken](ChunkSnapshot& out) { out = *taken; };
    }
};

} // namespace Render
