// What the crosshair rests on this frame: the nearest of a voxel and a
// collider along the aiming ray, with the voxel's place in the world and
// the world item, if the collider is one.
#pragma once

#include "platform/stage/scene/WeakRef.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/VoxelCell.h"

#include <glm/vec3.hpp>

namespace Stage
{
class Collider;
}

namespace Voxel
{

class WorldItem;

struct CrosshairHit
{
    bool hit = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    // The voxel met (voxelIndex -1 when the nearest thing is a collider or nothing).
    ChunkCoord chunk{0};
    int voxelIndex = -1;
    glm::ivec3 cell{0};
    glm::vec3 voxelCenter{0.0f};
    VoxelType voxelType = AirVoxel;
    Stage::WeakRef<Stage::Collider> collider;
    Stage::WeakRef<WorldItem> item;

    bool IsVoxel() const { return voxelIndex >= 0; }
};

} // namespace Voxel
