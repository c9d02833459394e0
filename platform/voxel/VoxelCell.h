// One cell of a chunk: six bytes, the unit the world stores 4,096 of per
// non-empty chunk. Light keeps two 4-bit levels in one byte: sunlight in the
// high nibble, point light (emitters) in the low one.
#pragma once

#include <cstdint>

namespace Voxel
{

using VoxelType = std::uint16_t;

// The empty type: every table starts with it.
inline constexpr VoxelType AirVoxel = 0;
inline constexpr std::uint8_t FullOpacity = 15;
inline constexpr int MaxLight = 15;

enum VoxelFlag : std::uint8_t
{
    // The voxel has been turned into a free object (its cell stays reserved).
    VoxelFlagDynamic = 1 << 0,
    // Set by an edit (placed, damaged away, set directly), never by generation.
    VoxelFlagChanged = 1 << 1,
};

struct VoxelCell
{
    VoxelType type = AirVoxel;
    std::uint8_t content = 0; // 1 = solid content, 0 = empty
    std::uint8_t opacity = 0; // 0 (clear) .. 15 (fully opaque)
    std::uint8_t light = 0;   // sun << 4 | point
    std::uint8_t flags = 0;

    int Sun() const { return light >> 4; }
    int Point() const { return light & 0x0F; }
    // The brighter of the two levels, what a renderer shades with.
    int Light() const { return Sun() > Point() ? Sun() : Point(); }
    bool IsEmpty() const { return type == AirVoxel; }
    bool IsSolid() const { return content == 1; }
};

static_assert(sizeof(VoxelCell) == 6, "a cell is six bytes");

inline constexpr std::uint8_t PackLight(int sun, int point)
{
    return static_cast<std::uint8_t>((sun << 4) | point);
}

} // namespace Voxel
