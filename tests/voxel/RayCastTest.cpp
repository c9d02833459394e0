/*
 * Casts rays into a small flat world and compares each hit with a table of expected results. The
 * world is built once, with a few stone blocks and one water cell above the ground, whose top face
 * is at y = 5. Each table row then runs as its own test. Many rows sit on cell borders, where
 * rounding decides which cell a ray belongs to.
 */
#include "VoxelFixtures.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace Voxel;
using namespace VoxelTest;

namespace
{
// When hit is false, the cell, normal and distance are not checked. The direction need not have
// unit length.
struct RayCase
{
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    bool includeWater;
    bool hit;
    glm::ivec3 cell;
    glm::ivec3 normal;
    float distance;
};

struct RayCastFixture : ::testing::TestWithParam<RayCase>
{
    static std::unique_ptr<World> MakeWorld()
    {
        auto world = FlatWorldInstance(2);
        world->Start({8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        world->Update(0.0, {8.0f, 5.0f, 8.0f});
        world->SetVoxel({10, 6, 10}, Type(*world, "stone"));  // a block standing on a one-block pillar
        world->SetVoxel({10, 5, 10}, Type(*world, "stone"));
        world->SetVoxel({5, 5, 3}, Type(*world, "stone"));
        world->SetVoxel({1, 5, 1}, Type(*world, "water"));
        return world;
    }
};

const float R2 = std::sqrt(2.0f);
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
[[maybe_unused]] void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
} // namespace

TEST_P(RayCastFixture, FindsTheFirstVoxel)
{
    // Built by the first case that runs and shared by the later ones, so a case must not change
    // the world.
    static auto world = MakeWorld();
    const RayCase& c = GetParam();
    const VoxelHitInfo h = world->RayCast(c.origin, c.direction, c.maxDistance, c.includeWater);
    ASSERT_EQ(h.hit, c.hit) << c.name;
    // Returning here also keeps the zero direction away from the normalisation below, which would
    // divide by zero.
    if (!c.hit) return;
    EXPECT_EQ(h.cell, c.cell) << c.name;
    EXPECT_EQ(h.normal, c.normal) << c.name;
    EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.name;
    EXPECT_EQ(h.chunk, ChunkOfCell(c.cell)) << c.name;
    EXPECT_EQ(h.voxelIndex, IndexOfCell(c.cell)) << c.name;
    EXPECT_EQ(h.voxelCenter, glm::vec3(c.cell) + glm::vec3(0.5f)) << c.name;
    // Distances are in world units along the normalised ray, not in multiples of the given
    // direction.
    const glm::vec3 d = glm::vec3(c.direction) / std::sqrt(glm::dot(c.direction, c.direction));
    const glm::vec3 p = c.origin + d * c.distance;
    EXPECT_NEAR(h.point.x, p.x, 1e-4f) << c.name;
    EXPECT_NEAR(h.point.y, p.y, 1e-4f) << c.name;
    EXPECT_NEAR(h.point.z, p.z, 1e-4f) << c.name;
}

// A coordinate exactly on a border belongs to the higher cell: x = 3.0 lands in cell 3, while y =
// 7.0 passes over the block in cell 6. The maximum distance is inclusive. In the edge case, 1.5 *
// R2 leads from (8.5, 8.5) to (10, 7), where both borders are met together; x is stepped first
// into the empty cell (10, 7), then y into (10, 6), hence the upward normal. Tests are named by
// index because the descriptions contain characters that test names don't allow.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayCastFixture,
    ::testing::Values(
        RayCase{"straight down onto the ground", {3.5f, 10.0f, 3.5f}, {0, -1, 0}, 20, false, true, {3, 4, 3}, {0, 1, 0}, 5.0f},
        RayCase{"down from a lattice corner", {3.0f, 10.0f, 3.0f}, {0, -1, 0}, 20, false, true, {3, 4, 3}, {0, 1, 0}, 5.0f},
        RayCase{"just short of the ground", {3.5f, 10.0f, 3.5f}, {0, -1, 0}, 4.99f, false, false, {}, {}, 0},
        RayCase{"exactly reaching the ground", {3.5f, 10.0f, 3.5f}, {0, -1, 0}, 5.0f, false, true, {3, 4, 3}, {0, 1, 0}, 5.0f},
        RayCase{"starting inside a voxel", {3.5f, 4.5f, 3.5f}, {0, 1, 0}, 5, false, true, {3, 4, 3}, {0, 0, 0}, 0.0f},
        RayCase{"starting on a face, moving into it", {6.0f, 5.5f, 3.5f}, {-1, 0, 0}, 5, false, true, {5, 5, 3}, {1, 0, 0}, 0.0f},
        RayCase{"along the top edge of a block", {8.0f, 7.0f, 10.0f}, {1, 0, 0}, 5, false, false, {}, {}, 0},
        RayCase{"along a side edge, on the block's face plane", {8.0f, 6.5f, 10.0f}, {1, 0, 0}, 5, false, true, {10, 6, 10}, {-1, 0, 0}, 2.0f},
        RayCase{"through an edge: x is crossed before y", {8.5f, 8.5f, 10.5f}, {1, -1, 0}, 10, false, true, {10, 6, 10}, {0, 1, 0}, 1.5f * R2},
        RayCase{"water is passed through", {1.5f, 10.0f, 1.5f}, {0, -1, 0}, 20, false, true, {1, 4, 1}, {0, 1, 0}, 5.0f},
        RayCase{"water is hit when asked", {1.5f, 10.0f, 1.5f}, {0, -1, 0}, 20, true, true, {1, 5, 1}, {0, 1, 0}, 4.0f},
        RayCase{"negative coordinates", {-3.5f, 10.0f, -0.5f}, {0, -1, 0}, 20, false, true, {-4, 4, -1}, {0, 1, 0}, 5.0f},
        RayCase{"zero direction", {3.5f, 10.0f, 3.5f}, {0, 0, 0}, 20, false, false, {}, {}, 0}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return "case" + std::to_string(info.index); });
