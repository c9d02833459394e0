// The voxel world as a static collider of the physics world: a cell stops
// bodies when the world says it collides (solid content that is not
// vegetation and not a voxel turned into a free object). Cells of chunks
// that are not loaded are empty.
#pragma once

#include "platform/stage/physics/SolidCellCollider.h"

namespace Voxel
{

class World;

class VoxelWorldCollider final : public Stage::SolidCellCollider
{
public:
    explicit VoxelWorldCollider(const World& world, int layer = 0) : _world(world), _layer(layer) {}

    bool IsSolidCell(const glm::ivec3& cell) const override;
    int Layer() const override { return _layer; }
    // Whether the cell holds water.
    bool IsWaterCell(const glm::ivec3& cell) const;
    const World& GetWorld() const { return _world; }

private:
    const World& _world;
    int _layer;
};

} // namespace Voxel
