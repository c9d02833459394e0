// What one voxel type is: how it looks (texture names), how hard it is to
// break, how it lets light and bodies through, and what it means to trees,
// water and the painter. Loaded from content/Voxel/Voxels.json.
#pragma once

#include "platform/voxel/VoxelCell.h"

#include <cstdint>
#include <string>

namespace Voxel
{

enum class VoxelShape : std::uint8_t
{
    Cube,   // six faces, occludes its neighbours when opaque
    Cross,  // two crossed quads (grass, saplings, wheat, torches)
    Liquid, // a cube drawn with its neighbours of the same type merged
};

struct VoxelDefinition
{
    VoxelType index = AirVoxel;
    std::string name;
    std::string textureTop;
    std::string textureSide;
    std::string textureBottom;
    VoxelShape shape = VoxelShape::Cube;
    // Hit points a voxel of this type takes before it breaks: 0 cannot be hit, 255 never breaks.
    int resistancePoints = 1;
    std::uint8_t content = 1;  // 1 solid (collides, hosts ore), 0 passable
    std::uint8_t opacity = 15; // how much light a cell of it swallows
    int lightEmitted = 0;      // point light level 0..15
    bool isWater = false;
    bool isShore = false;
    bool isBedrock = false;
    bool isVegetation = false; // removed when the voxel under it goes
    bool isTree = false;
    bool isLog = false;
    bool isLeave = false;
    int tree = -1;             // tree model index a loaded tree voxel is registered with
    bool collectable = true;   // destroyed by hand, it drops as the item of the same name
    std::string dropItem;      // item dropped instead of the voxel's own name, when set
};

} // namespace Voxel
