// The mesher on small hand-made snapshots: culling, the faces of one voxel,
// occlusion at an inner corner, light baked per corner.
#include "platform/render/ChunkMesher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/common.hpp>
#include <map>

using namespace Render;

namespace
{
struct Looks
{
    VoxelLookTable table;
    std::uint16_t stone, water, leaves, glass, grass;
    Looks()
    {
        table.Add({"air", VoxelShape::None});
        stone = table.Add({"stone", VoxelShape::Solid, 1, 1, 1});
        water = table.Add({"water", VoxelShape::Water, 2, 2, 2});
        leaves = table.Add({"oak_leaves", VoxelShape::Leaves, 3, 3, 3});
        glass = table.Add({"glass", VoxelShape::Glass, 4, 4, 4});
        grass = table.Add({"grass", VoxelShape::Cross, 5, 5, 5});
    }
};

ChunkMesh MeshOf(const Looks& looks, const ChunkSnapshot& s)
{
    ChunkMesh mesh;
    ChunkMesher(looks.table).Mesh(s, mesh);
    return mesh;
}

std::size_t Quads(const std::vector<MeshVertex>& v) { return v.size() / 4; }

// The area of every quad of a mesh in cell faces (a crossed quad counts one).
std::size_t FaceArea(const ChunkMesh& mesh)
{
    std::size_t area = 0;
    for (const auto* pass : {&mesh.opaque, &mesh.cutout, &mesh.water})
        for (std::size_t q = 0; q < pass->size(); q += 4)
        {
            const MeshVertex* v = &(*pass)[q];
            if (v[0].Face() >= MeshVertex::CrossFace)
            {
                ++area;
                continue;
            }
            glm::ivec3 lo(99), hi(-99);
            for (int k = 0; k < 4; ++k)
            {
                const glm::ivec3 p(v[k].X(), v[k].Y(), v[k].Z());
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const glm::ivec3 size = hi - lo;
            const int axis = v[0].Face() / 2;
            area += static_cast<std::size_t>((axis == 0 ? 1 : size.x) * (axis == 1 ? 1 : size.y) * (axis == 2 ? 1 : size.z));
        }
    return area;
}
} // namespace

TEST(ChunkMesher, ASingleVoxelGivesSixOpenFullyLitFaces)
{
    Looks looks;
    ChunkSnapshot s;
    s.coord = {1, 0, -1};
    s.Set(5, 5, 5, looks.stone);
    const ChunkMesh mesh = MeshOf(looks, s);
    ASSERT_EQ(Quads(mesh.opaque), 6u);
    EXPECT_TRUE(mesh.cutout.empty() && mesh.water.empty());
    int perFace[6] = {};
    for (const auto& v : mesh.opaque)
    {
        ++perFace[v.Face()];
        EXPECT_EQ(v.Ao(), 3);
        EXPECT_EQ(v.Sun(), 255);
        EXPECT_EQ(v.Tile(), 1);
        // World position: chunk (1, 0, -1) puts the cell at (21, 5, -11).
        const glm::vec3 p = mesh.WorldPosition(v);
        EXPECT_TRUE(p.x == 21 || p.x == 22);
        EXPECT_TRUE(p.y == 5 || p.y == 6);
        EXPECT_TRUE(p.z == -11 || p.z == -10);
    }
    for (int f = 0; f < 6; ++f) EXPECT_EQ(perFace[f], 4) << "face " << f;
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4) // every vertex of a +x face is on x = 22
    {
        if (mesh.opaque[q].Face() != 0) continue;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.WorldPosition(mesh.opaque[q + k]).x, 22);
    }
}

TEST(ChunkMesher, FacesAgainstHidingNeighboursAreCulled)
{
    Looks looks;
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::array<int, 3>, std::uint16_t Looks::*>> cells;
        std::size_t opaque, cutout, water;
        std::size_t faces; // the faces they show, in cells (a merged quad covers several)
    } cases[] = {
        // Side by side in open sunlight: top, bottom and the two long sides merge.
        {"two stones side by side", {{{3, 3, 3}, &Looks::stone}, {{4, 3, 3}, &Looks::stone}}, 6, 0, 0, 10},
        {"stone beside the chunk's edge neighbour", {{{15, 3, 3}, &Looks::stone}, {{16, 3, 3}, &Looks::stone}}, 5, 0, 0, 5},
        {"stone behind leaves keeps its face", {{{3, 3, 3}, &Looks::stone}, {{4, 3, 3}, &Looks::leaves}}, 6, 5, 0, 11},
        // Nine water faces (none against the water beside it, none down onto the stone) in six quads.
        {"water against water and stone", {{{3, 3, 3}, &Looks::water}, {{4, 3, 3}, &Looks::water},
                                           {{3, 2, 3}, &Looks::stone}}, 6, 0, 6, 15},
        {"glass hides glass only", {{{3, 3, 3}, &Looks::glass}, {{4, 3, 3}, &Looks::glass}}, 0, 6, 0, 10},
        {"vegetation is two crossed quads", {{{3, 3, 3}, &Looks::grass}}, 0, 2, 0, 2},
    };
    for (const auto& c : cases)
    {
        ChunkSnapshot s;
        for (const auto& [at, type] : c.cells) s.Set(at[0], at[1], at[2], looks.*type);
        const ChunkMesh mesh = MeshOf(looks, s);
        EXPECT_EQ(Quads(mesh.opaque), c.opaque) << c.what;
        EXPECT_EQ(Quads(mesh.cutout), c.cutout) << c.what;
        EXPECT_EQ(Quads(mesh.water), c.water) << c.what;
        EXPECT_EQ(FaceArea(mesh), c.faces) << c.what;
    }

    ChunkSnapshot full;
    full.Fill(looks.stone);
    EXPECT_TRUE(MeshOf(looks, full).Empty()) << "a buried chunk has no faces";
    ChunkSnapshot island;
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) island.Set(x, y, z, looks.stone);
    const ChunkMesh skin = MeshOf(looks, island);
    EXPECT_EQ(FaceArea(skin), 6u * 256u) << "a solid chunk in air shows only its skin";
    EXPECT_EQ(skin.QuadCount(), 6u) << "each side evenly lit, one quad";
}

TEST(ChunkMesher, AmbientOcclusionDarkensTheInnerCornerOfTwoWalls)
{
    Looks looks;
    ChunkSnapshot s;
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) s.Set(x, 0, z, looks.stone); // floor
    for (int i = 0; i < 4; ++i)
    {
        s.Set(0, 1, i, looks.stone); // wall along z at x = 0
        s.Set(i, 1, 0, looks.stone); // wall along x at z = 0
    }
    const ChunkMesh mesh = MeshOf(looks, s);
    // The top face of floor cell (1, 0, 1): corners by position.
    std::map<std::pair<int, int>, int> ao;
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4)
    {
        const auto& v = mesh.opaque[q];
        if (v.Face() != 2 || v.Y() != 1) continue;
        int minX = 99, minZ = 99;
        for (int k = 0; k < 4; ++k)
        {
            minX = std::min(minX, mesh.opaque[q + k].X());
            minZ = std::min(minZ, mesh.opaque[q + k].Z());
        }
        if (minX != 1 || minZ != 1) continue;
        for (int k = 0; k < 4; ++k) ao[{mesh.opaque[q + k].X(), mesh.opaque[q + k].Z()}] = mesh.opaque[q + k].Ao();
    }
    ASSERT_EQ(ao.size(), 4u);
    EXPECT_EQ((ao[{1, 1}]), 0); // both walls
    EXPECT_EQ((ao[{2, 1}]), 1); // one wall and the corner cell
    EXPECT_EQ((ao[{1, 2}]), 1);
    EXPECT_EQ((ao[{2, 2}]), 3); // open
    EXPECT_EQ(ChunkMesher::AmbientOcclusion(false, false, true), 2);

    // The dark corner is not on the split diagonal: the quad starts at a corner next to it.
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4)
    {
        const auto* v = &mesh.opaque[q];
        if (v->Face() != 2 || v->Y() != 1) continue;
        EXPECT_GE(v[0].Ao() + v[2].Ao(), v[1].Ao() + v[3].Ao());
    }
}

TEST(ChunkMesher, SunAndPointLightAreAveragedOverTheOpenCellsOfACorner)
{
    Looks looks;
    ChunkSnapshot s;
    s.Fill(0, 0, 0); // dark air
    s.Set(5, 5, 5, looks.stone);
    s.Set(5, 6, 5, 0, 8, 15); // a lit cell above the stone
    const ChunkMesh mesh = MeshOf(looks, s);
    for (const auto& v : mesh.opaque)
    {
        if (v.Face() == 2)
        {
            EXPECT_EQ(v.Sun(), (8 * 17 + 2) / 4); // one lit cell of four open ones
            EXPECT_EQ(v.Point(), (15 * 17 + 2) / 4);
        }
        else if (v.Face() == 3)
        {
            EXPECT_EQ(v.Sun(), 0);
            EXPECT_EQ(v.Point(), 0);
        }
    }
}

TEST(ChunkMesher, CoplanarFacesMergeOnlyWhereTheMergedQuadShadesAsTheFacesDid)
{
    // An 8 x 8 floor with a wall of 8 along x standing on its first row. The floor's top row
    // beside the wall is darker on the wall's side, evenly along the wall, except at the two
    // ends (the wall stops there): its middle six faces make a strip, its ends stay alone. The
    // six rows further away are evenly lit and make one quad.
    Looks looks;
    ChunkSnapshot s;
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) s.Set(x, 0, z, looks.stone);
    for (int x = 0; x < 8; ++x) s.Set(x, 1, 0, looks.stone);
    const ChunkMesh mesh = MeshOf(looks, s);
    std::vector<std::array<int, 4>> floorTops; // x0, z0, x1, z1
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4)
    {
        const MeshVertex* v = &mesh.opaque[q];
        if (v[0].Face() != 2 || v[0].Y() != 1) continue;
        std::array<int, 4> r{99, 99, -99, -99};
        for (int k = 0; k < 4; ++k)
        {
            r[0] = std::min(r[0], v[k].X());
            r[1] = std::min(r[1], v[k].Z());
            r[2] = std::max(r[2], v[k].X());
            r[3] = std::max(r[3], v[k].Z());
        }
        floorTops.push_back(r);
        // A merged quad's corners are the corners of the faces it covers.
        if (r[1] == 1 && r[3] == 2)
        {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k].Ao(), v[k].Z() == 1 ? (v[k].X() == 0 || v[k].X() == 8 ? 2 : 1) : 3);
        }
    }
    std::sort(floorTops.begin(), floorTops.end());
    const std::vector<std::array<int, 4>> expected{{0, 1, 1, 2}, {0, 2, 8, 8}, {1, 1, 7, 2}, {7, 1, 8, 2}};
    EXPECT_EQ(floorTops, expected);
    // Light that changes along a row keeps every face of it: a torch's light falling away.
    ChunkSnapshot lit;
    for (int x = 0; x < 8; ++x)
    {
        lit.Set(x, 0, 0, looks.stone);
        lit.Set(x, 1, 0, 0, 15, static_cast<std::uint8_t>(14 - x));
    }
    std::size_t tops = 0;
    const ChunkMesh fading = MeshOf(looks, lit);
    for (std::size_t q = 0; q < fading.opaque.size(); q += 4) tops += fading.opaque[q].Face() == 2 ? 1 : 0;
    EXPECT_EQ(tops, 8u);
}
