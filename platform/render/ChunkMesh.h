// What meshing one chunk gives: plain vertex lists for the three passes
// (opaque, cut-out, translucent water), four vertices a quad in drawing
// order, so one shared index pattern (0 1 2, 0 2 3) draws every quad. No GL
// here: the renderer uploads these, tests read them.
//
// A vertex is eight bytes, placed in its chunk (the renderer adds the chunk's
// origin) and read apart by the chunk shader the way Local() reads it here:
//   a: x, y, z (5 bits each: cell corners 0..16; for crossed quads the cell),
//      face (3 bits: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; 6 and 7 the two
//      crossed quads of vegetation), corner (2 bits: which corner of a crossed
//      quad), lowered (1 bit: a water top drawn at 7/8), ao (2 bits: 0 darkest
//      .. 3 open);
//   b: tile (12 bits: the atlas tile), sun (8 bits) and point light (8 bits),
//      0..255 (level x 17, smoothed over the corner).
// A cube face's texture repeats across it (a merged face spans several cells):
// its texture position is the fraction of its position along the face.
#pragma once

#include "platform/render/ChunkSnapshot.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Render
{

struct MeshVertex
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    static constexpr int CrossFace = 6; // faces 6 and 7

    static MeshVertex Make(int x, int y, int z, int face, int corner, bool lowered, int ao, int tile, int sun, int point)
    {
        MeshVertex v;
        v.a = static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 5 | static_cast<std::uint32_t>(z) << 10 |
              static_cast<std::uint32_t>(face) << 15 | static_cast<std::uint32_t>(corner) << 18 |
              (lowered ? 1u : 0u) << 20 | static_cast<std::uint32_t>(ao) << 21;
        v.b = static_cast<std::uint32_t>(tile) | static_cast<std::uint32_t>(sun) << 12 | static_cast<std::uint32_t>(point) << 20;
        return v;
    }
    int X() const { return static_cast<int>(a & 31u); }
    int Y() const { return static_cast<int>((a >> 5) & 31u); }
    int Z() const { return static_cast<int>((a >> 10) & 31u); }
    int Face() const { return static_cast<int>((a >> 15) & 7u); }
    int Corner() const { return static_cast<int>((a >> 18) & 3u); }
    bool Lowered() const { return ((a >> 20) & 1u) != 0; }
    int Ao() const { return static_cast<int>((a >> 21) & 3u); }
    int Tile() const { return static_cast<int>(b & 4095u); }
    int Sun() const { return static_cast<int>((b >> 12) & 255u); }
    int Point() const { return static_cast<int>((b >> 20) & 255u); }

    // Where it is drawn, in its chunk's coordinates (what the chunk shader computes).
    glm::vec3 Local() const
    {
        glm::vec3 p(static_cast<float>(X()), static_cast<float>(Y()), static_cast<float>(Z()));
        if (Face() >= CrossFace)
        {
            const float along = (Corner() == 1 || Corner() == 2) ? 1.0f : 0.0f;
            const float up = Corner() >= 2 ? 1.0f : 0.0f;
            const float x = 0.15f + 0.7f * along;
            return p + glm::vec3(x, up, Face() == CrossFace ? x : 0.85f - 0.7f * along);
        }
        if (Lowered()) p.y -= 0.125f;
        return p;
    }
};
static_assert(sizeof(MeshVertex) == 8);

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
    // A vertex's position in the world.
    glm::vec3 WorldPosition(const MeshVertex& v) const
    {
        return glm::vec3(Voxel::ChunkOrigin(coord)) + v.Local();
    }
};

} // namespace Render
