/*
 * Answers collision and water questions from the world's cells at the moment of the call.
 * IsSolidCell follows the same rule as World::IsCollision, so the two have to change together.
 */
#include "platform/voxel/VoxelWorldCollider.h"

#include "platform/voxel/World.h"

namespace Voxel
{

bool VoxelWorldCollider::IsSolidCell(const glm::ivec3& cell) const
{
    const VoxelCell c = _world.GetVoxelAtCell(cell);
    if (!c.IsSolid() || (c.flags & VoxelFlagDynamic)) return false;
    return !_world.Definitions().Get(c.type).isVegetation;
}

bool VoxelWorldCollider::IsWaterCell(const glm::ivec3& cell) const
{
    const VoxelCell c = _world.GetVoxelAtCell(cell);
    return !c.IsEmpty() && _world.Definitions().Get(c.type).isWater;
}

} // namespace Voxel
