// A voxel thrown out of the world as a free body. Once it lands (held from
// below) it turns, where it lies, into its item: the one it was thrown as,
// else the collectible item of its voxel type; a type that is no item simply
// disappears.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/voxel/VoxelCell.h"

#include <glm/vec4.hpp>

namespace Voxel
{

class WorldItems;
struct ItemDefinition;

class FlyingVoxel : public Stage::Component
{
public:
    VoxelType voxelType = AirVoxel;
    glm::vec4 tint{1.0f};
    float quantity = 1.0f;
    // The item it becomes (none: the voxel type's own).
    const ItemDefinition* item = nullptr;

    void FixedUpdate() override;

private:
    friend class WorldItems;
    WorldItems* _items = nullptr;
    int _steps = 0;
};

} // namespace Voxel
