// Named buttons and axes pressed by several sources, read per frame.
#include "platform/voxel/InputController.h"

#include <gtest/gtest.h>

TEST(InputController, ButtonsGoDownAndUpOncePerFrame)
{
    Stage::Host host;
    Voxel::InputController input(host);
    input.Press("Jump");
    host.Step(1.0 / 60);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    input.Press("Jump"); // the pad presses it too
    input.Release("Jump");
    host.Step(1.0 / 60);
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump")); // still held by the other source
    input.Release("Jump");
    host.Step(1.0 / 60);
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_FALSE(input.GetButton("Jump"));
    // A tap inside one frame is seen as a press of that frame.
    input.Press("Fire2");
    input.Release("Fire2");
    host.Step(1.0 / 60);
    EXPECT_TRUE(input.GetButtonDown("Fire2"));
    host.Step(1.0 / 60);
    EXPECT_FALSE(input.GetButton("Fire2"));
    EXPECT_FALSE(input.GetButtonDown("Fire2"));
}

TEST(InputController, AxesTakeTheStrongestSourceAndLookAddsUp)
{
    Stage::Host host;
    Voxel::InputController input(host);
    input.SetAxis("Vertical", 0.3f, 0);
    input.SetAxis("Vertical", -0.8f, 1);
    input.SetAxis("Horizontal", 4.0f, 0);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.8f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    input.AddLook(2.0f, 1.0f);
    input.AddLook(3.0f, -4.0f);
    host.Step(1.0 / 60);
    EXPECT_EQ(input.LookDelta(), glm::vec2(5.0f, -3.0f));
    host.Step(1.0 / 60);
    EXPECT_EQ(input.LookDelta(), glm::vec2(0.0f));
}
