/*
 * Checks sunlight and point light in a small flat world whose ground surface is at y = 5, with
 * grass in the cells of y = 4. The fixture tests make single edits and compare cells with values
 * worked out by hand. The last test makes hundreds of seeded random edits and compares the light
 * they leave with a relight from scratch. The world has to be started and updated until it is
 * initialised before cells are edited or read.
 */
#include "VoxelFixtures.h"

#include "platform/stage/core/Random.h"

#include <cstdlib>
#include <algorithm>
#include <vector>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
struct LightFixture : ::testing::Test
{
    // GoogleTest builds a new fixture object for each test, so the edits of one test do not reach
    // the next.
    std::unique_ptr<World> world = FlatWorldInstance(2);
    void SetUp() override
    {
        world->Start({8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        // A fatal failure in SetUp keeps the test body from running, so no test works on a world
        // that is not ready.
        ASSERT_TRUE(world->IsInitialised());
    }
    int Sun(const glm::ivec3& c) const { return world->GetVoxelAtCell(c).Sun(); }
    int Point(const glm::ivec3& c) const { return world->GetVoxelAtCell(c).Point(); }
};
} // namespace

TEST_F(LightFixture, OpenSkyIsFullDownToTheGround)
{
    EXPECT_EQ(Sun({3, 30, 3}), 15);
    EXPECT_EQ(Sun({3, 5, 3}), 15);
    EXPECT_EQ(Sun({3, 4, 3}), 0); // the grass itself is opaque
    EXPECT_EQ(Sun({3, -3, 3}), 0);
}

TEST_F(LightFixture, TorchLightsARoomAcrossAChunkBorderAndGoesWhenRemoved)
{
    // A dark room underground, x 12..19 (two chunks), y -8..-6, z 4..8.
    for (int x = 12; x <= 19; ++x)
        for (int y = -8; y <= -6; ++y)
            for (int z = 4; z <= 8; ++z) ASSERT_TRUE(world->SetVoxel({x, y, z}, AirVoxel));
    EXPECT_EQ(Sun({15, -7, 6}), 0);
    EXPECT_EQ(Point({15, -7, 6}), 0);

    const glm::ivec3 torch{15, -7, 6};
    ASSERT_TRUE(world->PlaceVoxel(torch, Type(*world, "torch")));
    for (int x = 12; x <= 19; ++x)
        for (int y = -8; y <= -6; ++y)
            for (int z = 4; z <= 8; ++z)
            {
                // Light loses one level per step between face neighbours. The room is an open box,
                // so the shortest path is the Manhattan distance: the torch's own cell has 14, and
                // the far corner (19, -8, 4) has 14 - (4 + 1 + 2) = 7. Chunks meet between x = 15
                // and x = 16, so part of this light has crossed the border.
                const int manhattan = std::abs(x - torch.x) + std::abs(y - torch.y) + std::abs(z - torch.z);
                EXPECT_EQ(Point({x, y, z}), std::max(0, 14 - manhattan)) << x << "," << y << "," << z;
                EXPECT_EQ(Sun({x, y, z}), 0);
            }
    EXPECT_EQ(Point({20, -7, 6}), 0); // the wall

    ASSERT_TRUE(world->DestroyVoxel(torch));
    for (int x = 12; x <= 19; ++x)
        for (int y = -8; y <= -6; ++y)
            for (int z = 4; z <= 8; ++z) EXPECT_EQ(Point({x, y, z}), 0) << x << "," << y << "," << z;
}

TEST_F(LightFixture, AnObjectsLightSpreadsLikeAVoxelsAndGoesWithIt)
{
    for (int x = 12; x <= 19; ++x)
        for (int y = -8; y <= -6; ++y)
            for (int z = 4; z <= 8; ++z) ASSERT_TRUE(world->SetVoxel({x, y, z}, AirVoxel));
    const glm::ivec3 lamp{17, -8, 4};
    world->SetLightSource(lamp, 12);
    EXPECT_EQ(world->LightSource(lamp), 12);
    // The lamp is one layer lower, at y = -8, which is the extra 1. At x = 12, z = 8 that leaves
    // 12 - 5 - 1 - 4 = 2.
    for (int x = 12; x <= 19; ++x)
        for (int z = 4; z <= 8; ++z)
            EXPECT_EQ(Point({x, -7, z}), std::max(0, 12 - std::abs(x - 17) - 1 - std::abs(z - 4))) << x << "," << z;
    // A relight from scratch knows the object's light too.
    world->RelightBox({-1, -2, -1}, {2, 1, 2});
    EXPECT_EQ(Point({12, -7, 4}), 12 - 5 - 1);
    world->SetLightSource(lamp, 0);
    for (int x = 12; x <= 19; ++x) EXPECT_EQ(Point({x, -7, 5}), 0);
}

TEST_F(LightFixture, RoofShadesAndItsRemovalRestoresTheSky)
{
    const VoxelType stone = Type(*world, "stone");
    ASSERT_TRUE(world->PlaceVoxel({3, 6, 3}, stone));
    // The sky above is blocked, but the side neighbours still have 15, and one step costs one
    // level.
    EXPECT_EQ(Sun({3, 5, 3}), 14); // lit from the side
    ASSERT_TRUE(world->DestroyVoxel({3, 6, 3}));
    EXPECT_EQ(Sun({3, 5, 3}), 15);
}

TEST_F(LightFixture, ShaftCarriesTheSkyThroughChunkLayersAndACapDarkensIt)
{
    // The shaft runs through the chunk layers 0, -1 and -2. Full sun falls straight down without
    // loss, so the bottom cell still has 15; sideways spreading would cost a level per step.
    for (int y = 4; y >= -20; --y) ASSERT_TRUE(world->SetVoxel({8, y, 8}, AirVoxel));
    EXPECT_EQ(Sun({8, -5, 8}), 15);
    EXPECT_EQ(Sun({8, -20, 8}), 15);
    EXPECT_EQ(Sun({8, -21, 8}), 0);
    ASSERT_TRUE(world->PlaceVoxel({8, 5, 8}, Type(*world, "stone")));
    // The cap sits on the mouth of the shaft and the walls are solid, so no light gets in from the
    // side either.
    EXPECT_EQ(Sun({8, 4, 8}), 0);
    EXPECT_EQ(Sun({8, -20, 8}), 0);
}

namespace
{
std::vector<std::uint8_t> LightOf(const World& world)
{
    // Chunks that are not loaded are skipped and leave no gap, so two results can be compared
    // entry by entry only while the same chunks are loaded.
    std::vector<std::uint8_t> out;
    for (int cy = -2; cy <= 1; ++cy)
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx)
                if (const Chunk* c = world.FindChunk({cx, cy, cz}))
                    for (int i = 0; i < ChunkVoxels; ++i) out.push_back(c->Get(i).light);
    return out;
}
} // namespace

// Edits keep light up to date cell by cell; relighting the whole loaded world from scratch
// afterwards must find nothing to change.
TEST(LightEdits, EveryEditLeavesTheLightARelightWouldGive)
{
    auto world = FlatWorldInstance(1);
    world->Start({8.0f, 5.0f, 8.0f});
    world->Update(0.0, {8.0f, 5.0f, 8.0f});
    world->Update(0.0, {8.0f, 5.0f, 8.0f});
    ASSERT_TRUE(world->IsInitialised());
    const auto fresh = LightOf(*world);
    world->RelightBox({-1, -2, -1}, {1, 1, 1});
    ASSERT_EQ(LightOf(*world), fresh);

    // Air fills three of the eight entries, so that removals are frequent as well as placements.
    const VoxelType kinds[] = {AirVoxel, AirVoxel, AirVoxel, Type(*world, "stone"), Type(*world, "glass"),
                               Type(*world, "torch"), Type(*world, "oak_leaves"), Type(*world, "water")};
    // The fixed seed gives the same edits on each run, so a failure can be repeated.
    Stage::Random random(99);
    for (int step = 0; step < 400; ++step)
    {
        // Near the surface and across the borders of the centre column, inside loaded chunks.
        glm::ivec3 cell{random.Range(-3, 19), random.Range(-14, 12), random.Range(0, 16)};
        // Before the swap only x leaves the centre column's 0 to 15. Swapping on odd steps takes
        // the edits across the z borders as well, yet never across both at once, which keeps them
        // out of the diagonal columns.
        if (step % 2) std::swap(cell.x, cell.z);
        world->SetVoxel(cell, kinds[random.Range(0, 8)]);
        if (step % 50 == 49)
        {
            // This copy has to be taken before RelightBox, which overwrites the light being
            // tested.
            const auto incremental = LightOf(*world);
            world->RelightBox({-1, -2, -1}, {1, 1, 1});
            const auto exact = LightOf(*world);
            ASSERT_EQ(world->ChunkCount(), 20u);
            const auto at = std::mismatch(exact.begin(), exact.end(), incremental.begin());
            // The message dereferences both iterators, which is valid only because it is built on
            // failure, when neither of them is at its end.
            ASSERT_TRUE(at.first == exact.end())
                << "after " << step + 1 << " edits, light " << int(*at.second) << " where a relight gives "
                << int(*at.first) << " (entry " << (at.first - exact.begin()) << ")";
        }
    }
}
