// The animation state machine: the host's advance, triggers and
// transitions, Play, state behaviours over a run, clip events.
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Stage;

namespace
{
// Reports the end of a run of its state: when it completes or when it is left early.
struct RunEnd : StateMachineBehaviour
{
    bool finished = false;
    std::vector<float> reports; // normalised time of each report
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { finished = false; }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override
    {
        if (!finished && s.normalizedTime >= 1.0f) Report(s);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override
    {
        if (!finished) Report(s);
    }
    void Report(const AnimatorStateInfo& s)
    {
        finished = true;
        reports.push_back(s.normalizedTime);
    }
};

struct EventLog : Component, IAnimationEventReceiver
{
    std::vector<std::string> names;
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
};

std::shared_ptr<AnimatorController> MakeController()
{
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("attack");
    c->AddTrigger("walk");
    c->parameters.push_back({"speed", AnimatorParameterType::Float});
    c->AddState("idle", 1.0f, true);
    c->AddState("run", 1.0f, true);
    auto& attack = c->AddState("attack", 0.5f, false);
    attack.behaviours.push_back([] { return std::make_unique<RunEnd>(); });
    c->clips[2].events.push_back({0.5f, "ShootEvent"});
    c->clips[1].events.push_back({0.0f, "Step"});
    auto& layer = c->layers[0];
    layer.states[0].transitions.push_back({"run", {{AnimatorConditionMode::Greater, "speed", 0.1f}}});
    layer.states[1].transitions.push_back({"idle", {{AnimatorConditionMode::Less, "speed", 0.1f}}});
    layer.states[2].transitions.push_back({"idle", {}, true, 1.0f});
    layer.anyState.push_back({"attack", {{AnimatorConditionMode::If, "attack"}}});
    return c;
}

struct Animation : ::testing::Test
{
    Host host;
    GameObject* object = host.Scenes().ActiveScene().CreateObject("model");
    Animator* animator = object->AddComponent<Animator>(MakeController());
    RunEnd* runEnd = animator->GetBehaviour<RunEnd>("attack");
    EventLog* events = object->AddComponent<EventLog>();
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
};
} // namespace

TEST_F(Animation, TheHostAdvancesEachAnimatorOncePerFrame)
{
    EXPECT_EQ(State(), "idle");
    host.Advance(0.5);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    object->SetActive(false);
    host.Advance(0.5);
    object->SetActive(true);
    host.Advance(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
}

TEST_F(Animation, TriggersWaitUntilATransitionUsesThem)
{
    animator->SetTrigger("attack");
    EXPECT_TRUE(animator->IsTriggerSet("attack"));
    host.Step(1.0 / 60);
    EXPECT_EQ(State(), "attack");
    EXPECT_FALSE(animator->IsTriggerSet("attack"));
    host.Advance(0.6); // past its end: the exit-time transition goes back to idle
    EXPECT_EQ(State(), "idle");
    // A trigger no transition reads stays set.
    animator->SetTrigger("walk");
    host.Advance(0.5);
    EXPECT_TRUE(animator->IsTriggerSet("walk"));
    animator->ResetTrigger("walk");
    EXPECT_FALSE(animator->IsTriggerSet("walk"));
    animator->SetFloat("speed", 1.0f);
    host.Step(1.0 / 60);
    EXPECT_EQ(State(), "run");
    LogCapture log;
    animator->SetTrigger("nothing");
    EXPECT_TRUE(log.Contains("animator parameter does not exist: nothing"));
}

TEST_F(Animation, AStateBehaviourReportsOncePerRun)
{
    // A run that completes: reported once, at its end, though the state lingers past 1.
    auto c = MakeController();
    c->layers[0].states[2].transitions.clear();
    animator->SetController(c);
    runEnd = animator->GetBehaviour<RunEnd>("attack");
    animator->Play("attack", 0, 0.0f);
    host.Advance(2.0);
    ASSERT_EQ(runEnd->reports.size(), 1u);
    EXPECT_GE(runEnd->reports[0], 1.0f);
    EXPECT_LT(runEnd->reports[0], 1.1f);
    // A run left at 40 %: reported once, when it is left; a new run reports again.
    animator->Play("attack", 0, 0.0f);
    host.Advance(0.2);
    animator->Play("idle");
    host.Advance(1.0);
    ASSERT_EQ(runEnd->reports.size(), 2u);
    EXPECT_NEAR(runEnd->reports[1], 0.4f, 0.02f);
    // A looping state reports at the end of its first loop only.
    auto loop = std::make_shared<AnimatorController>();
    loop->AddState("swim", 0.5f, true).behaviours.push_back([] { return std::make_unique<RunEnd>(); });
    animator->SetController(loop);
    auto* swim = animator->GetBehaviour<RunEnd>();
    host.Advance(2.0);
    ASSERT_EQ(swim->reports.size(), 1u);
    EXPECT_LT(swim->reports[0], 1.1f);
}

TEST_F(Animation, PlayOnAnInactiveAnimatorDoesNothing)
{
    object->SetActive(false);
    animator->Play("run");
    object->SetActive(true);
    EXPECT_EQ(State(), "idle");
    animator->Play("run", -1, 0.25f);
    EXPECT_EQ(State(), "run");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    LogCapture log;
    animator->Play("fly");
    EXPECT_EQ(State(), "run");
    EXPECT_TRUE(log.Contains("animator state could not be found: fly"));
}

TEST_F(Animation, ClipEventsFireEachTimePlaybackPassesThem)
{
    animator->Play("attack");
    host.Advance(0.2); // 0.4 of the clip: not yet
    EXPECT_TRUE(events->names.empty());
    host.Advance(0.1);
    EXPECT_EQ(events->names, std::vector<std::string>{"ShootEvent"});
    events->names.clear();
    // A looping clip's event at its start: on entry and at every loop.
    animator->SetFloat("speed", 1.0f);
    animator->Play("run");
    host.Step(0.01);
    host.Advance(2.05);
    EXPECT_EQ(events->names, (std::vector<std::string>{"Step", "Step", "Step"}));
}
