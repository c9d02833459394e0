// The two views: the third-person camera by pitch and pulled in front of a
// wall, the neck, the hook handed over on a switch, the pelvis for sideways
// walking, and the per-frame choice of animations.
#include "PlayerFixture.h"

#include "game/Engine/Components/PlayerAnimation.h"
#include "platform/stage/scene/Camera.h"

namespace
{
using namespace PlayerTests;
using Engine::Components::EPlayerAnimation;
using enum World::ItemName;

class PlayerView : public PlayerGame
{
protected:
    glm::vec3 CameraLocal() const { return controller->MainCamera()->GetTransform().localPosition; }
    // Looks along +x, pitched by degrees (negative: up).
    void Look(float pitchDegrees)
    {
        const float p = glm::radians(pitchDegrees);
        controller->LookAt(controller->EyePosition() + glm::vec3(std::cos(p), -std::sin(p), 0.0f) * 10.0f);
        Advance(1.0 / 60);
    }
    float NeckYaw() const
    {
        // The neck turns about its own Y axis (the body model's rig): read it back from its forward.
        const glm::vec3 f = controller->p_Neck->localRotation * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(PlayerView, TheThirdPersonCameraFollowsThePitch)
{
    controller->SetThirdPerson(true);
    EXPECT_TRUE(controller->thirdPlayer->ActiveSelf());
    EXPECT_FALSE(controller->firstPlayer->ActiveSelf());
    EXPECT_FALSE(controller->crosshairShown);
    EXPECT_FLOAT_EQ(controller->headBobVerticalRange, 0.05f);
    const struct
    {
        float pitch;
        glm::vec3 camera; // local: height and distance behind the head
        float neck;
    } cases[] = {{0, {0, 0.8f, -4.5f}, 0},
                 {-89.9f, {0, -0.6f, 0.0f}, 89.9f}, // fully up: the height clamps, the ground below pulls it in
                 {-10, {0, 0.2f, -4.0f}, 10},
                 {30, {0, 0.95f, -3.0f}, -30}};
    for (const auto& c : cases)
    {
        Look(c.pitch);
        EXPECT_NEAR(CameraLocal().y, c.camera.y, 1e-3f) << c.pitch;
        EXPECT_NEAR(CameraLocal().z, c.camera.z, 1e-3f) << c.pitch;
        Advance(1.0 / 60); // and it stays there
        EXPECT_NEAR(CameraLocal().z, c.camera.z, 1e-3f) << c.pitch;
        EXPECT_NEAR(NeckYaw(), c.neck, 0.05f) << c.pitch;
    }
    controller->SetThirdPerson(false);
    EXPECT_EQ(CameraLocal(), glm::vec3(0.0f, 0.8f, 0.0f));
    EXPECT_TRUE(controller->crosshairShown);
    EXPECT_TRUE(controller->firstPlayer->ActiveSelf());
    EXPECT_FLOAT_EQ(controller->headBobHorizontalRange, 0.33f);
}

TEST_F(PlayerView, TheCameraIsPulledInFrontOfAWallBehind)
{
    controller->SetThirdPerson(true);
    auto* lens = controller->MainCamera()->GetComponent<Stage::Camera>();
    const float near = lens->nearClipPlane;
    // A wall three cells behind: the camera stops in front of it.
    for (int y = 41; y <= 44; ++y)
        for (int z = -1; z <= 1; ++z) world->SetVoxel({-3, y, z}, Type("stone"));
    Look(0);
    EXPECT_NEAR(CameraLocal().z, -2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lens->nearClipPlane, near);
    // Right behind the head: the camera comes to the head and the near plane closes in.
    for (int y = 41; y <= 44; ++y)
        for (int z = -1; z <= 1; ++z) world->SetVoxel({-1, y, z}, Type("stone"));
    Look(0);
    EXPECT_NEAR(CameraLocal().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.02f);
    Advance(0.5); // it stays in front of the wall, frame after frame
    EXPECT_NEAR(CameraLocal().z, 0.0f, 1e-3f);
    // Saplings and grass do not stop it.
    for (int y = 41; y <= 44; ++y)
        for (int z = -1; z <= 1; ++z)
        {
            world->SetVoxel({-1, y, z}, Type("oak_sapling"));
            world->SetVoxel({-3, y, z}, Type("grass"));
        }
    Look(0);
    EXPECT_NEAR(CameraLocal().z, -4.5f, 1e-3f);
}

TEST_F(PlayerView, ASwitchHandsTheCastLineToTheOtherRodAndLeavingTheRodEndsIt)
{
    FakeFishing fishing;
    Register<World::IFishing>(fishing);
    Hold({{fishing_rod, 1}, {apple, 1}});
    Stage::GameObject* firstRod = controller->firstToolOnHand->CurrentTool.Get();
    Stage::GameObject* thirdRod = controller->thirdToolOnHand->CurrentTool.Get();
    ASSERT_NE(firstRod, nullptr);
    ASSERT_NE(thirdRod, nullptr);
    // Using the rod fishes (the cast itself belongs to the rod).
    controller->LookAt(controller->EyePosition() + glm::vec3(10, -1, 0));
    Use();
    EXPECT_EQ(fishing.casts, 1);
    auto* hook = app->Host().Scenes().ActiveScene().CreateObject("hook");
    fishing.hooks[firstRod] = hook;
    controller->SetThirdPerson(true);
    EXPECT_EQ(fishing.ItemHook(*thirdRod), hook);
    player->SetSelectedItemIndex(1);
    EXPECT_GE(fishing.stops, 1);
    EXPECT_EQ(fishing.ItemHook(*thirdRod), nullptr);
}

TEST_F(PlayerView, ThePelvisTurnsForSidewaysWalkingOnly)
{
    controller->SetThirdPerson(true);
    const struct
    {
        float right, forward;
        int state;
        float angle;
    } cases[] = {{1, 0.5f, 1, 45}, {1, 0.5f, 1, 45}, {-1, 0, 2, -45}, {0.5f, 1, 0, 0}, {0, 0, 0, 0}};
    int previous = controller->m_LeftRight;
    for (const auto& c : cases)
    {
        Input().SetAxis(Voxel::Axes::Horizontal, c.right, 7);
        Input().SetAxis(Voxel::Axes::Vertical, c.forward, 7);
        Advance(1.0 / 60);
        EXPECT_EQ(controller->m_LeftRight, c.state);
        EXPECT_EQ(controller->LeftRightChange, c.state != previous);
        const glm::vec3 up = controller->p_Pelvis->localRotation * glm::vec3(0, 1, 0);
        EXPECT_NEAR(glm::degrees(std::atan2(up.z, up.y)), c.angle, 0.05f) << c.right << " " << c.forward;
        previous = c.state;
    }
    Input().SetAxis(Voxel::Axes::Horizontal, 0, 7);
    Input().SetAxis(Voxel::Axes::Vertical, 0, 7);
}

TEST_F(PlayerView, EachFramePlaysTheAnimationsOfWhatThePlayerDoes)
{
    auto& first = *controller->firstAnimator;
    auto& third = *controller->thirdAnimator;
    Hold({{wooden_pickaxe, 1}});
    Advance(2.0 / 60);
    EXPECT_EQ(first.CurrentFirstPerson(), EPlayerAnimation::first_person_idle);
    Aim({2, 40, 0});
    Input().Press(Voxel::Buttons::Hit);
    Advance(1.0 / 60);
    EXPECT_EQ(first.CurrentFirstPerson(), EPlayerAnimation::first_person_use);
    Input().Release(Voxel::Buttons::Hit);
    controller->SetThirdPerson(true);
    Advance(1.0 / 60);
    EXPECT_EQ(third.CurrentBody(), EPlayerAnimation::body_idle);
    EXPECT_EQ(third.CurrentRightHand(), EPlayerAnimation::hand_right_idle);
    Input().SetAxis(Voxel::Axes::Vertical, 1, 7);
    Advance(0.1);
    EXPECT_EQ(third.CurrentBody(), EPlayerAnimation::body_run);
    EXPECT_EQ(third.CurrentLeftHand(), EPlayerAnimation::hand_left_run);
    Input().SetAxis(Voxel::Axes::Vertical, 0, 7);
    Hold({{bow, 1}});
    Advance(0.3); // past the hit delay of the last blow
    Input().Press(Voxel::Buttons::Hit);
    Advance(1.0 / 60);
    EXPECT_EQ(third.CurrentRightHand(), EPlayerAnimation::hand_right_bow);
    EXPECT_EQ(third.CurrentLeftHand(), EPlayerAnimation::hand_left_bow);
    Input().Release(Voxel::Buttons::Hit);
    Advance(1.0 / 60);
}

} // namespace
