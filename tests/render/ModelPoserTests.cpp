// Posing box models: the state comes from the object's animation state
// machine when it has one, legs swing in opposition while walking, a dead
// creature tips over, and an explicit part rotation wins.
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

using namespace Render;

TEST(ModelPoser, TheAnimatorsStateDrivesThePoseAndNamesAreMapped)
{
    Stage::Host host;
    auto* pig = host.Scenes().ActiveScene().CreateObject("Pig");
    auto* body = host.Scenes().ActiveScene().CreateObject("Model", &pig->GetTransform());
    auto* renderer = body->AddComponent<Stage::MeshRenderer>("pig");
    renderer->SetAnimationState("Idle", 3.0f);
    EXPECT_EQ(ModelPoser::StateOf(*renderer).state, "Idle");
    EXPECT_FLOAT_EQ(ModelPoser::StateOf(*renderer).seconds, 3.0f);

    auto controller = std::make_shared<Stage::AnimatorController>();
    controller->AddState("Walking", 2.0f, true);
    controller->AddState("Die", 1.0f, false);
    auto* animator = pig->AddComponent<Stage::Animator>(controller);
    host.Advance(0.5);
    AnimationState s = ModelPoser::StateOf(*renderer);
    EXPECT_EQ(s.state, "Walk");
    EXPECT_NEAR(s.seconds, 0.5f, 1e-4f);
    animator->Play("Die");
    EXPECT_EQ(ModelPoser::StateOf(*renderer).state, "Dead");

    const struct
    {
        const char* name;
        const char* canonical;
    } names[] = {{"attack", "Attack"}, {"Run", "Run"}, {"death", "Dead"}, {"Eat", "Eat"}, {"idle2", "Idle"}};
    for (const auto& n : names) EXPECT_EQ(ModelPoser::Canonical(n.name), n.canonical) << n.name;
}

TEST(ModelPoser, WalkingSwingsLegsInOppositionAndDeathTipsOver)
{
    ModelLibrary library;
    const auto pig = library.Get("pig");
    ASSERT_NE(pig, nullptr);
    const float t = 0.2f; // a quarter of a stride: the swing is near its widest
    const ModelPose walk = ModelPoser::Pose(*pig, "Walk", t, {});
    const float fl = walk.parts.at("leg_fl").x, fr = walk.parts.at("leg_fr").x;
    EXPECT_GT(std::abs(fl), 20.0f);
    EXPECT_FLOAT_EQ(fl, -fr);
    EXPECT_FLOAT_EQ(fl, walk.parts.at("leg_br").x); // diagonal pairs move together

    const ModelPose idle = ModelPoser::Pose(*pig, "Idle", t, {});
    EXPECT_FLOAT_EQ(idle.parts.at("leg_fl").x, 0.0f);

    EXPECT_FLOAT_EQ(ModelPoser::Pose(*pig, "Dead", 0.0f, {}).root.z, 0.0f);
    EXPECT_FLOAT_EQ(ModelPoser::Pose(*pig, "Dead", 1.0f, {}).root.z, 90.0f);

    const ModelPose forced = ModelPoser::Pose(*pig, "Walk", t, {{"leg_fl", {5, 0, 0}}});
    EXPECT_FLOAT_EQ(forced.parts.at("leg_fl").x, 5.0f);

    ModelLibrary blocks([](const std::string& item) { return item == "stone"; });
    EXPECT_EQ(blocks.Get("item:stone")->boxes.front().texture, "stone");
    EXPECT_EQ(blocks.Get("item:iron_sword")->boxes.front().texture, "sprite:iron_sword");
    EXPECT_EQ(blocks.Get("no_such_model"), nullptr);
}
