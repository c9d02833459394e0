// Posing box models: the state comes from the object's animation state
// machine when it has one, legs swing in opposition while walking, a dead
// creature tips over, arms a model holds forward stay forward, and an
// explicit part rotation wins.
#include "platform/render/LookBook.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelPoser.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/animation/AnimatorController.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Render;

namespace
{
// A four-legged creature and a biped that holds its arms out, as a game's look file describes them.
const char* Creatures = R"({"creatures": {
  "Beast": {"model": {"parts": [
    {"name": "body", "pivot": [0, 0.6, 0], "boxes": [{"from": [-0.3, 0.35, -0.45], "to": [0.3, 0.85, 0.45], "color": "#F0A0A0"}]},
    {"name": "head", "parent": "body", "pivot": [0, 0.7, 0.45], "boxes": [{"from": [-0.25, 0.45, 0.45], "to": [0.25, 0.95, 0.85]}]},
    {"name": "leg_fl", "pivot": [-0.2, 0.37, 0.31], "boxes": [{"from": [-0.3, 0, 0.21], "to": [-0.1, 0.37, 0.41]}]},
    {"name": "leg_fr", "pivot": [0.2, 0.37, 0.31], "boxes": [{"from": [0.1, 0, 0.21], "to": [0.3, 0.37, 0.41]}]},
    {"name": "leg_bl", "pivot": [-0.2, 0.37, -0.31], "boxes": [{"from": [-0.3, 0, -0.41], "to": [-0.1, 0.37, -0.21]}]},
    {"name": "leg_br", "pivot": [0.2, 0.37, -0.31], "boxes": [{"from": [0.1, 0, -0.41], "to": [0.3, 0.37, -0.21]}]}]}},
  "Walker": {"model": {"armsForward": true, "parts": [
    {"name": "body", "pivot": [0, 0.75, 0], "boxes": [{"from": [-0.25, 0.75, -0.12], "to": [0.25, 1.47, 0.12]}]},
    {"name": "arm_l", "parent": "body", "pivot": [-0.37, 1.42, 0], "boxes": [{"from": [-0.5, 0.72, -0.12], "to": [-0.25, 1.47, 0.12]}]},
    {"name": "arm_r", "parent": "body", "pivot": [0.37, 1.42, 0], "boxes": [{"from": [0.25, 0.72, -0.12], "to": [0.5, 1.47, 0.12]}]}]}},
  "Stroller": {"model": {"like": "Walker"}}
}})";
} // namespace

// The renderer sits on the child "Model" and the animator is added to its parent "Pig", so StateOf
// has to look beyond the renderer's own object. Until there is an animator, the state set on the
// renderer counts.
TEST(ModelPoser, TheAnimatorsStateDrivesThePoseAndNamesAreMapped)
{
    Stage::Host host;
    auto* pig = host.Scenes().ActiveScene().CreateObject("Pig");
    auto* body = host.Scenes().ActiveScene().CreateObject("Model", &pig->GetTransform());
    auto* renderer = body->AddComponent<Stage::MeshRenderer>("Beast");
    renderer->SetAnimationState("Idle", 3.0f);
    EXPECT_EQ(ModelPoser::StateOf(*renderer).state, "Idle");
    EXPECT_FLOAT_EQ(ModelPoser::StateOf(*renderer).seconds, 3.0f);

    auto controller = std::make_shared<Stage::AnimatorController>();
    controller->AddState("Walking", 2.0f, true);
    controller->AddState("Die", 1.0f, false);
    auto* animator = pig->AddComponent<Stage::Animator>(controller);
    // Half a second in the first state added must now read as "Walk" at 0.5, replacing the "Idle"
    // at 3 seconds still set on the renderer.
    host.Advance(0.5);
    AnimationState s = ModelPoser::StateOf(*renderer);
    EXPECT_EQ(s.state, "Walk");
    EXPECT_NEAR(s.seconds, 0.5f, 1e-4f);
    // No Advance follows, so the change of state has to be visible straight away.
    animator->Play("Die");
    EXPECT_EQ(ModelPoser::StateOf(*renderer).state, "Dead");

    // Covers the mapping from free names to the ones Pose knows: case does not matter ("attack"),
    // a trailing digit is dropped ("idle2"), and several words share one pose ("Bow" and "Hit"
    // become "Attack"). "OpenOut" stays apart from "Open" because the door test needs the two
    // directions, and "CloseFromOut" falls back to "Idle", the shut position.
    const struct
    {
        const char* name;
        const char* canonical;
    } names[] = {{"attack", "Attack"}, {"Bow", "Attack"}, {"Hit", "Attack"}, {"Run", "Run"}, {"death", "Dead"},
                 {"Eat", "Eat"}, {"idle2", "Idle"}, {"OpenIn", "Open"}, {"OpenOut", "OpenOut"}, {"CloseFromOut", "Idle"}};
    for (const auto& n : names) EXPECT_EQ(ModelPoser::Canonical(n.name), n.canonical) << n.name;
}

// Pose is asked directly for a state and a time, with no scene or animator, so the angles depend
// on the arguments alone.
TEST(ModelPoser, WalkingSwingsLegsInOppositionAndDeathTipsOver)
{
    LookBook looks;
    ASSERT_TRUE(looks.Read(Creatures, "creatures"));
    ModelLibrary library(looks);
    const auto pig = library.Get("Beast");
    ASSERT_NE(pig, nullptr);
    const float t = 0.2f; // a quarter of a stride: the swing is near its widest
    const ModelPose walk = ModelPoser::Pose(*pig, "Walk", t, {});
    const float fl = walk.parts.at("leg_fl").x, fr = walk.parts.at("leg_fr").x;
    // A minimum instead of an exact angle leaves the width of the swing free to be tuned. It also
    // keeps the next check from passing with both legs at zero.
    EXPECT_GT(std::abs(fl), 20.0f);
    EXPECT_FLOAT_EQ(fl, -fr);
    EXPECT_FLOAT_EQ(fl, walk.parts.at("leg_br").x); // diagonal pairs move together

    const ModelPose idle = ModelPoser::Pose(*pig, "Idle", t, {});
    // The idle pose must still hold an entry for the leg, since at() throws when the name is
    // absent.
    EXPECT_FLOAT_EQ(idle.parts.at("leg_fl").x, 0.0f);

    // The fall is a turn of the root about z, from 0 degrees at the moment of death to 90 one
    // second later, so the parts need no angles of their own for it.
    EXPECT_FLOAT_EQ(ModelPoser::Pose(*pig, "Dead", 0.0f, {}).root.z, 0.0f);
    EXPECT_FLOAT_EQ(ModelPoser::Pose(*pig, "Dead", 1.0f, {}).root.z, 90.0f);

    // The last argument maps part names to fixed rotations. The 5 replaces the swing of more than
    // 20 degrees and is not added to it.
    const ModelPose forced = ModelPoser::Pose(*pig, "Walk", t, {{"leg_fl", {5, 0, 0}}});
    EXPECT_FLOAT_EQ(forced.parts.at("leg_fl").x, 5.0f);
}

// Uses the same moment of the stride as the walking test, when a free arm would be swung far out,
// so an arm that wrongly followed the gait would show.
TEST(ModelPoser, ArmsAModelHoldsForwardStayForwardWhateverTheGait)
{
    LookBook looks;
    ASSERT_TRUE(looks.Read(Creatures, "creatures"));
    ModelLibrary library(looks);
    // "Stroller" is described only as like "Walker", so its round shows that the parts and the
    // armsForward mark are both carried over.
    for (const char* name : {"Walker", "Stroller"})
    {
        const auto walker = library.Get(name);
        ASSERT_NE(walker, nullptr) << name;
        // A model taken from another keeps its own name.
        EXPECT_EQ(walker->name, name);
        for (const char* state : {"Idle", "Walk"})
        {
            const ModelPose pose = ModelPoser::Pose(*walker, state, 0.2f, {});
            // Negative x is forward here. The bound is a limit and not an exact angle, so the arms
            // may still move a little.
            EXPECT_LT(pose.parts.at("arm_l").x, -75.0f) << name << " " << state;
            EXPECT_LT(pose.parts.at("arm_r").x, -75.0f) << name << " " << state;
        }
    }
    // Without the mark the arms swing with the legs, and stand still at rest.
    Stage::BoxModel swinging = *library.Get("Walker");
    // `swinging` is a copy, so clearing the mark changes nothing in the library's own Walker.
    swinging.armsForward = false;
    EXPECT_FLOAT_EQ(ModelPoser::Pose(swinging, "Idle", 0.2f, {}).parts.at("arm_l").x, 0.0f);
    EXPECT_GT(std::abs(ModelPoser::Pose(swinging, "Walk", 0.2f, {}).parts.at("arm_l").x), 20.0f);
}

// Names go through Canonical first, as they would on the way from an animator, so the test covers
// the mapping and the pose together.
TEST(ModelPoser, ADoorOpenedOutwardsSwingsTheOtherWayFromOneOpenedInwards)
{
    Stage::BoxModel door;
    // The -1 makes this a part without a parent. Its name, "door", is what the pose is looked up
    // by, and the pivot lies on the leaf's edge at x -0.5, so the leaf turns about that edge and
    // not its middle.
    const int leaf = door.AddPart("door", -1, {-0.5f, 0, 0.4f});
    door.AddBox(leaf, {-0.5f, 0, 0.4f}, {0.5f, 2, 0.5f}, Stage::Color::White(), "", "", "");
    const float in = ModelPoser::Pose(door, ModelPoser::Canonical("OpenIn"), 1.0f, {}).parts.at("door").y;
    const float out = ModelPoser::Pose(door, ModelPoser::Canonical("OpenOut"), 1.0f, {}).parts.at("door").y;
    EXPECT_FLOAT_EQ(in, 90.0f);
    EXPECT_FLOAT_EQ(out, -90.0f);
    // Closing maps to "Idle", and that pose has no entry for the door at all. Hence count, where
    // at() would throw.
    EXPECT_EQ(ModelPoser::Pose(door, ModelPoser::Canonical("CloseFromOut"), 1.0f, {}).parts.count("door"), 0u);
}
