// The character against the voxel world: walls, steps, falls and water; the
// crosshair's nearest hit; the action buttons.
#include "VoxelTestWorld.h"

#include "platform/stage/physics/BoxCollider.h"
#include "platform/voxel/WorldItem.h"

#include <gtest/gtest.h>

using namespace VoxelTest;
using Voxel::Axes::Vertical;
namespace Buttons = Voxel::Buttons;

namespace
{
struct Controller : ::testing::Test, World
{
};
} // namespace

TEST_F(Controller, WalkingIntoAWallStops)
{
    Fill({5, 0, -3}, {5, 2, 3}, stone);
    FaceX();
    input.SetAxis(Vertical, 1.0f);
    host.Advance(3.0);
    EXPECT_NEAR(Position().x, 5.0f - controller->characterRadius, 1e-3f);
    EXPECT_NEAR(Position().z, 0.5f, 1e-3f);
    EXPECT_NEAR(Position().y, 0.9f, 1e-3f);
    EXPECT_NEAR(controller->Velocity().x, 0.0f, 1e-3f);
    // Let go: it stops at once, without sliding.
    Fill({5, 0, -3}, {5, 2, 3}, Voxel::AirVoxel);
    input.SetAxis(Vertical, 0.0f);
    host.Advance(0.2);
    const float x = Position().x;
    host.Advance(1.0);
    EXPECT_NEAR(Position().x, x, 1e-4f);
}

TEST_F(Controller, AOneVoxelStepIsJumpedButNotWalked)
{
    Fill({3, 0, -3}, {12, 0, 3}, stone); // a ledge one voxel high from x = 3 on
    FaceX();
    input.SetAxis(Vertical, 1.0f);
    host.Advance(2.0);
    EXPECT_NEAR(Position().x, 3.0f - controller->characterRadius, 1e-3f); // walking: stopped at the ledge
    input.Press(Buttons::Jump);
    host.Advance(1.0);
    input.Release(Buttons::Jump);
    host.Advance(1.0);
    EXPECT_GT(Position().x, 4.0f);
    EXPECT_NEAR(Position().y, 1.9f, 1e-3f); // feet on the ledge
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(Controller, AFallLandsOnTheGround)
{
    controller->MoveTo({0.5f, 12.0f, 0.5f});
    host.Advance(0.5);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_LT(controller->Velocity().y, -5.0f);
    host.Advance(2.0);
    EXPECT_NEAR(Position().y, 0.9f, 1e-3f);
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_FLOAT_EQ(controller->Velocity().y, 0.0f);
}

TEST_F(Controller, WaterSlowsAndFloats)
{
    // A pool from x = 0 to 9, five deep, its surface at y = 0; the player walks in from the shore.
    Fill({0, -5, -4}, {9, -1, 4}, water);
    controller->MoveTo({-3.5f, 0.9f, 0.5f});
    FaceX();
    input.SetAxis(Vertical, 1.0f);
    host.Advance(0.5);
    const float landStart = Position().x;
    host.Advance(0.5);
    const float onLand = Position().x - landStart;
    host.Advance(2.0);
    ASSERT_TRUE(controller->IsInWater());
    const float waterStart = Position().x;
    host.Advance(0.5);
    const float inWater = Position().x - waterStart;
    EXPECT_NEAR(onLand, controller->walkSpeed * 0.5f, 0.05f);
    EXPECT_LT(inWater, onLand * 0.6f);
    // Dropped at the bottom, it rises and keeps its head at the surface.
    input.SetAxis(Vertical, 0.0f);
    controller->MoveTo({5.5f, -4.0f, 0.5f});
    host.Advance(6.0);
    const float eye = controller->MainCamera()->GetTransform().Position().y;
    EXPECT_GT(eye, -0.3f);
    EXPECT_LT(eye, 0.5f);
    EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(Controller, FlyingIgnoresGravityUntilToggledOff)
{
    input.Press(Buttons::Fly);
    input.Release(Buttons::Fly);
    input.Press(Buttons::Jump);
    host.Advance(0.5);
    input.Release(Buttons::Jump);
    EXPECT_TRUE(controller->IsFlying());
    const float y = Position().y;
    EXPECT_GT(y, 3.0f);
    host.Advance(1.0);
    EXPECT_NEAR(Position().y, y, 1e-4f);
    input.Press(Buttons::Fly);
    input.Release(Buttons::Fly);
    host.Advance(2.0);
    EXPECT_FALSE(controller->IsFlying());
    EXPECT_NEAR(Position().y, 0.9f, 1e-3f);
}

TEST_F(Controller, TheCrosshairHitsTheNearestOfAVoxelAndACollider)
{
    Fill({6, 1, 0}, {6, 1, 0}, stone); // at eye height: the eye is at y 1.7
    FaceX();
    auto* crate = host.Scenes().ActiveScene().CreateObject("crate");
    crate->GetTransform().localPosition = {3.5f, 1.7f, 0.5f};
    auto* box = crate->AddComponent<Stage::BoxCollider>();
    host.Step(1.0 / 60);
    ASSERT_TRUE(controller->Crosshair().hit);
    EXPECT_EQ(controller->Crosshair().collider.Get(), box);
    EXPECT_FALSE(controller->Crosshair().IsVoxel());
    EXPECT_NEAR(controller->Crosshair().distance, 2.5f, 1e-3f);

    crate->GetTransform().localPosition = {8.5f, 1.7f, 0.5f};
    host.Step(1.0 / 60);
    const Voxel::CrosshairHit& hit = controller->Crosshair();
    ASSERT_TRUE(hit.IsVoxel());
    EXPECT_EQ(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.cell, glm::ivec3(6, 1, 0));
    EXPECT_EQ(hit.voxelIndex, Voxel::World::GetVoxelIndex({6.5f, 1.5f, 0.5f}));
    EXPECT_EQ(hit.voxelCenter, glm::vec3(6.5f, 1.5f, 0.5f));
    EXPECT_EQ(hit.normal, glm::vec3(-1, 0, 0));
    EXPECT_EQ(hit.voxelType, stone);
    EXPECT_NEAR(hit.point.x, 6.0f, 1e-4f);
    EXPECT_FALSE(controller->CrosshairOnBlock()); // 5.5 away: beyond the reach of 5
    player.hitRange = 6.0f;
    host.Step(1.0 / 60);
    EXPECT_TRUE(controller->CrosshairOnBlock());
}

TEST_F(Controller, TurningTheViewMovesTheCrosshairAtOnce)
{
    Fill({3, 0, 0}, {3, 2, 0}, stone);
    Fill({0, 0, 3}, {0, 2, 3}, stone);
    FaceX();
    host.Step(1.0 / 60);
    ASSERT_EQ(controller->Crosshair().cell, glm::ivec3(3, 1, 0));
    // No frame in between: the crosshair already rests on what the view turned to.
    controller->LookAt(Position() + glm::vec3(0.0f, 0.8f, 10.0f));
    EXPECT_EQ(controller->Crosshair().cell, glm::ivec3(0, 1, 3));
    EXPECT_TRUE(controller->CrosshairOnBlock());
}

TEST_F(Controller, HoldingHitBreaksTheBlockAfterItsResistanceAndDropsIt)
{
    Fill({2, 1, 0}, {2, 1, 0}, stone);
    FaceX();
    player.hitDelay = 0.25f;
    input.Press(Buttons::LeftShift); // a modifier suspends the buttons
    input.Press(Buttons::Hit);
    host.Advance(1.0);
    EXPECT_EQ(world->GetVoxelAtCell({2, 1, 0}).type, stone);
    input.Release(Buttons::LeftShift);
    host.Step(1.0 / 60);
    EXPECT_TRUE(controller->isDoHit);
    host.Advance(0.4); // two hits: damaged, not broken
    EXPECT_EQ(world->GetVoxelAtCell({2, 1, 0}).type, stone);
    host.Advance(0.3); // the third
    EXPECT_EQ(world->GetVoxelAtCell({2, 1, 0}).type, Voxel::AirVoxel);
    ASSERT_EQ(items->Items().size(), 1u);
    EXPECT_EQ(items->Items()[0]->definition, stoneItem);
    // Hitting air: the refusal sound.
    const int wooshes = sounds.WooshCount();
    host.Advance(0.3);
    EXPECT_GT(sounds.WooshCount(), wooshes);
}

TEST_F(Controller, UseBuildsTheSelectedVoxelButNeverIntoTheCharacter)
{
    bags.slots[0] = {stoneItem, 2.0f};
    player.SetSelectedItemIndex(0);
    controller->LookAt({3.5f, 0.0f, 0.5f}); // the ground's top face, three cells ahead
    auto use = [&] {
        input.Press(Buttons::Use);
        input.Release(Buttons::Use);
        host.Step(1.0 / 60);
    };
    use();
    EXPECT_TRUE(controller->isDoShoot);
    EXPECT_EQ(world->GetVoxelAtCell({3, 0, 0}).type, stone);
    EXPECT_FLOAT_EQ(bags.slots[0].quantity, 1.0f);
    // The ground under the player's own feet: the cell above it is the character's.
    controller->LookAt({0.5f, 0.0f, 0.5f});
    const int wooshes = sounds.WooshCount();
    use();
    EXPECT_EQ(world->GetVoxelAtCell({0, 0, 0}).type, Voxel::AirVoxel);
    EXPECT_EQ(sounds.WooshCount(), wooshes + 1);
    EXPECT_FLOAT_EQ(bags.slots[0].quantity, 1.0f);
    // Holding Alt asks for no build at all.
    controller->LookAt({2.5f, 0.0f, 1.5f});
    input.Press(Buttons::LeftAlt);
    use();
    EXPECT_EQ(world->GetVoxelAtCell({2, 0, 1}).type, Voxel::AirVoxel);
    EXPECT_EQ(sounds.WooshCount(), wooshes + 1);
}

TEST_F(Controller, TheExternalForceReplacesTheWalk)
{
    FaceX();
    input.SetAxis(Vertical, 1.0f);
    controller->externalForce = {0.0f, 0.0f, 0.5f}; // pushed sideways at ten times: 5 per second
    const glm::vec3 start = Position();
    host.Advance(0.2);
    EXPECT_NEAR(Position().z - start.z, 1.0f, 0.05f);
    EXPECT_NEAR(Position().x, start.x, 1e-4f);
}
