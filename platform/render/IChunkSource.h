// Where the renderer takes chunks from: the voxel world (or, until a game
// scene exists, the client's preview world). Called on the main thread only;
// the snapshot it fills is then handed to a worker.
#pragma once

#include "platform/render/ChunkSnapshot.h"

#include <vector>

namespace Render
{

class IChunkSource
{
public:
    virtual ~IChunkSource() = default;
    // Whether the chunk is generated and lit, so it can be meshed.
    virtual bool IsReady(const ChunkCoord& coord) const = 0;
    // Copies the chunk and the border of its neighbours (cells of missing neighbours read as air in sunlight).
    virtual void Snapshot(const ChunkCoord& coord, ChunkSnapshot& out) const = 0;
};

} // namespace Render
