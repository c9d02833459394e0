// How each voxel type is drawn: its shape (solid cube, water, cut-out cube,
// crossed vegetation quads), whether it hides the faces next to it, and its
// atlas tiles for the top, the sides and the bottom. The table is built once
// from the voxel definitions and the atlas and handed to meshing workers by
// const reference; it never changes while they run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Render
{

enum class VoxelShape : std::uint8_t
{
    None,   // air: nothing drawn
    Solid,  // an opaque cube
    Glass,  // a cube drawn cut out, hiding only its own kind
    Leaves, // a cube drawn cut out; the faces behind it stay
    Water,  // translucent, drawn in its own pass, top a little lowered
    Cross,  // two crossed quads (grass, flowers, saplings, wheat)
};

struct VoxelLook
{
    std::string name;
    VoxelShape shape = VoxelShape::None;
    std::uint16_t top = 0, side = 0, bottom = 0; // atlas tile indices
    std::uint8_t light = 0;                      // light it gives off, 0..15

    // Whether it hides the face of a neighbour against it.
    bool Occludes() const { return shape == VoxelShape::Solid; }
};

struct VoxelLookTable
{
    std::vector<VoxelLook> looks; // by voxel type; 0 is air
    int tilesPerRow = 16;         // of the atlas the tile indices point into

    const VoxelLook& Get(std::uint16_t type) const
    {
        static const VoxelLook air{};
        return type < looks.size() ? looks[type] : air;
    }
    std::uint16_t Add(VoxelLook look)
    {
        looks.push_back(std::move(look));
        return static_cast<std::uint16_t>(looks.size() - 1);
    }
    // The type of a name, or 0.
    std::uint16_t Find(const std::string& name) const
    {
        for (std::size_t i = 0; i < looks.size(); ++i)
            if (looks[i].name == name) return static_cast<std::uint16_t>(i);
        return 0;
    }
};

} // namespace Render
