// Builds the look table from voxel names, painting each one's tiles in the
// atlas: "<name>_top"/"<name>_side"/"<name>_bottom" style names where a
// block has several faces, the plain name where it has one. Also answers
// which world tiles an item's icon is drawn from, so a block's icon is a
// small cube of the very tiles the world shows.
#pragma once

#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextureAtlas.h"
#include "platform/render/VoxelLook.h"

#include <string>

namespace Render
{

struct VoxelFaces
{
    std::string top, side, bottom;
};

class VoxelLooks
{
public:
    // The tiles a voxel or block item is drawn with ("grass_block" -> grass_top, grass_side, dirt).
    static VoxelFaces FacesOf(const std::string& name);
    // The shape a voxel of that name has (leaves, water, glass, vegetation, else solid).
    static VoxelShape ShapeOf(const std::string& name);
    // The light a voxel gives off.
    static std::uint8_t LightOf(const std::string& name);

    // Adds a voxel type by name (its tiles painted in the atlas); returns its type.
    static std::uint16_t Add(VoxelLookTable& table, TextureAtlas& atlas, const std::string& name);
    static std::uint16_t Add(VoxelLookTable& table, TextureAtlas& atlas, const std::string& name, VoxelShape shape,
                             const VoxelFaces& faces, std::uint8_t light = 0);

    // For SpriteAtlas: item names drawn from world tiles.
    static bool IconFaces(const std::string& name, SpriteAtlas::BlockFaces& faces);
};

} // namespace Render
