// The mesher on small hand-made snapshots: culling, the faces of one voxel,
// occlusion at an inner corner, light baked per corner.
#include "platform/render/ChunkMesher.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        ++perFace[v.face];
        EXPECT_EQ(v.ao, 3);
        EXPECT_EQ(v.sun, 255);
        // World position: chunk (1, 0, -1) puts the cell at (21, 5, -11).
        EXPECT_TRUE(v.x == 21 || v.x == 22);
        EXPECT_TRUE(v.y == 5 || v.y == 6);
        EXPECT_TRUE(v.z == -11 || v.z == -10);
    }
    for (int f = 0; f < 6; ++f) EXPECT_EQ(perFace[f], 4) << "face " << f;
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4) // every vertex of a +x face is on x = 22
    {
        if (mesh.opaque[q].face != 0) continue;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.opaque[q + k].x, 22);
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
    } cases[] = {
        {"two stones side by side", {{{3, 3, 3}, &Looks::stone}, {{4, 3, 3}, &Looks::stone}}, 10, 0, 0},
        {"stone beside the chunk's edge neighbour", {{{15, 3, 3}, &Looks::stone}, {{16, 3, 3}, &Looks::stone}}, 5, 0, 0},
        {"stone behind leaves keeps its face", {{{3, 3, 3}, &Looks::stone}, {{4, 3, 3}, &Looks::leaves}}, 6, 5, 0},
        {"water against water and stone", {{{3, 3, 3}, &Looks::water}, {{4, 3, 3}, &Looks::water},
                                           {{3, 2, 3}, &Looks::stone}}, 6, 0, 9},
        {"glass hides glass only", {{{3, 3, 3}, &Looks::glass}, {{4, 3, 3}, &Looks::glass}}, 0, 10, 0},
        {"vegetation is two crossed quads", {{{3, 3, 3}, &Looks::grass}}, 0, 2, 0},
    };
    for (const auto& c : cases)
    {
        ChunkSnapshot s;
        for (const auto& [at, type] : c.cells) s.Set(at[0], at[1], at[2], looks.*type);
        const ChunkMesh mesh = MeshOf(looks, s);
        EXPECT_EQ(Quads(mesh.opaque), c.opaque) << c.what;
        EXPECT_EQ(Quads(mesh.cutout), c.cutout) << c.what;
        EXPECT_EQ(Quads(mesh.water), c.water) << c.what;
    }

    ChunkSnapshot full;
    full.Fill(looks.stone);
    EXPECT_TRUE(MeshOf(looks, full).Empty()) << "a buried chunk has no faces";
    ChunkSnapshot island;
    for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) island.Set(x, y, z, looks.stone);
    EXPECT_EQ(MeshOf(looks, island).QuadCount(), 6u * 256u) << "a solid chunk in air shows only its skin";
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
    std::map<std::pair<float, float>, int> ao;
    for (std::size_t q = 0; q < mesh.opaque.size(); q += 4)
    {
        const auto& v = mesh.opaque[q];
        if (v.face != 2 || v.y != 1) continue;
        float minX = 99, minZ = 99;
        for (int k = 0; k < 4; ++k)
        {
            minX = std::min(minX, mesh.opaque[q + k].x);
            minZ = std::min(minZ, mesh.opaque[q + k].z);
        }
        if (minX != 1 || minZ != 1) continue;
        for (int k = 0; k < 4; ++k) ao[{mesh.opaque[q + k].x, mesh.opaque[q + k].z}] = mesh.opaque[q + k].ao;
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
        if (v->face != 2 || v->y != 1) continue;
        EXPECT_GE(v[0].ao + v[2].ao, v[1].ao + v[3].ao);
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
        if (v.face == 2)
        {
            EXPECT_EQ(v.sun, (8 * 17 + 2) / 4); // one lit cell of four open ones
            EXPECT_EQ(v.point, (15 * 17 + 2) / 4);
        }
        else if (v.face == 3)
        {
            EXPECT_EQ(v.sun, 0);
            EXPECT_EQ(v.point, 0);
        }
    }
}
