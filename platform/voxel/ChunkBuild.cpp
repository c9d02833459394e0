/*
 * Restarts a worker's scratch build for each new chunk and writes typed voxels into it; Reset
 * leaves requestsOnly, heightChunkData and generation as they were.
 */
#include "platform/voxel/ChunkBuild.h"

namespace Voxel
{

void ChunkBuild::Reset(const ChunkCoord& coord)
{
    chunk = Chunk(coord);
    // The old pointer led into the chunk just replaced.
    _cells = nullptr;
    highestTop = Unknown;
    aboveSurface = false;
    random.Restart(ChunkOrigin(coord));
    trees.clear();
    vegetationAbove.clear();
    summons.clear();
    placedTrees.clear();
    biomeGeneration.resize(content->biomes.size(), -1);
}

void ChunkBuild::SetVoxel(int index, VoxelType type)
{
    const auto& d = content->voxels.Get(type);
    VoxelCell& c = Cells()[index];
    c.type = type;
    c.content = d.content;
    c.opacity = d.opacity;
    c.flags = 0;
}

} // namespace Voxel
