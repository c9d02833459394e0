#include "VoxelFixtures.h"

#include <cstdlib>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
struct LightFixture : ::testing::Test
{
    std::unique_ptr<World> world = FlatWorldInstance(2);
    void SetUp() override
    {
        world->Start({8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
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

TEST_F(LightFixture, RoofShadesAndItsRemovalRestoresTheSky)
{
    const VoxelType stone = Type(*world, "stone");
    ASSERT_TRUE(world->PlaceVoxel({3, 6, 3}, stone));
    EXPECT_EQ(Sun({3, 5, 3}), 14); // lit from the side
    ASSERT_TRUE(world->DestroyVoxel({3, 6, 3}));
    EXPECT_EQ(Sun({3, 5, 3}), 15);
}

TEST_F(LightFixture, ShaftCarriesTheSkyThroughChunkLayersAndACapDarkensIt)
{
    for (int y = 4; y >= -20; --y) ASSERT_TRUE(world->SetVoxel({8, y, 8}, AirVoxel));
    EXPECT_EQ(Sun({8, -5, 8}), 15);
    EXPECT_EQ(Sun({8, -20, 8}), 15);
    EXPECT_EQ(Sun({8, -21, 8}), 0);
    ASSERT_TRUE(world->PlaceVoxel({8, 5, 8}, Type(*world, "stone")));
    EXPECT_EQ(Sun({8, 4, 8}), 0);
    EXPECT_EQ(Sun({8, -20, 8}), 0);
}
