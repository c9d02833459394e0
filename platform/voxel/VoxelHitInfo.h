// What a voxel ray cast found: the entry point on the voxel's face, the
// voxel's chunk, index and centre, the face normal, its type and the distance
// from the ray's origin.
#pragma once

#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/VoxelCell.h"

namespace Voxel
{

struct VoxelHitInfo
{
    bool hit = false;
    glm::vec3 point{0.0f};
    ChunkCoord chunk{0};
    int voxelIndex = -1;
    glm::ivec3 cell{0};
    glm::vec3 voxelCenter{0.0f};
    glm::ivec3 normal{0}; // points out of the hit face, towards the ray's origin; 0 when the ray starts inside
    VoxelType voxelType = AirVoxel;
    float distance = 0.0f;

    // The cell a voxel placed against the hit face goes into.
    glm::ivec3 PlaceCell() const { return cell + normal; }
};

} // namespace Voxel
