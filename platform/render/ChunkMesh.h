// What meshing one chunk gives: plain vertex lists for the three passes
// (opaque, cut-out, translucent water), four vertices a quad in drawing
// order, so one shared index pattern (0 1 2, 0 2 3) draws every quad. No GL
// here: the renderer uploads these, tests read them.
#pragma once

#include "platform/render/ChunkSnapshot.h"

#include <cstdint>
#include <vector>

namespace Render
{

struct MeshVertex
{
    float x, y, z;       // world position
    float u, v;          // atlas position in tiles (tile column + 0..1, tile row + 0..1)
    std::uint8_t ao;     // 0 (darkest corner) .. 3 (open)
    std::uint8_t sun;    // 0..255 (level x 17, smoothed over the corner), tinted by the day light when drawn
    std::uint8_t point;  // 0..255 likewise, torch light
    std::uint8_t face;   // 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z, 6 vegetation
};
static_assert(sizeof(MeshVertex) == 24);

struct ChunkMesh
{
    ChunkCoord coord;
    std::vector<MeshVertex> opaque;
    std::vector<MeshVertex> cutout;
    std::vector<MeshVertex> water;

    std::size_t QuadCount() const { return (opaque.size() + cutout.size() + water.size()) / 4; }
    bool Empty() const { return opaque.empty() && cutout.empty() && water.empty(); }
    void Clear()
    {
        opaque.clear();
        cutout.clear();
        water.clear();
    }
};

} // namespace Render
