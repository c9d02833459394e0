// The animation drivers: the player's channels fire their trigger once per
// change, the wrappers over one or several animators, the clip event relay,
// and the end-of-run marker.
#include "GameTestFixture.h"

#include "game/Engine/Components/AnimateEvent.h"
#include "game/Engine/Components/EndRun.h"
#include "game/Engine/Components/PlayerAnimation.h"
#include "game/Engine/Utils/MultiAnimatorHelper.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

#include <string>
#include <vector>

namespace
{
using Engine::Components::EPlayerAnimation;
using Engine::Components::PlayerAnimation;

// Every channel value is a state reached by its own trigger from any state of its layer.
std::shared_ptr<Stage::AnimatorController> PlayerController()
{
    // A value's position in the outer list is its layer index: body_run lands in layer 0,
    // hand_left_bow in layer 1, hand_right_use in layer 2 and first_person_bow in layer 3. The
    // state and its trigger share one name, so a test can look for either with the same string.
    auto c = std::make_shared<Stage::AnimatorController>();
    const std::vector<std::vector<std::string>> layers{
        {"body_idle", "body_run"},
        {"hand_left_idle", "hand_left_run", "hand_left_unbow", "hand_left_bow"},
        {"hand_right_idle", "hand_right_run", "hand_right_unbow", "hand_right_bow", "hand_right_use"},
        {"first_person_idle", "first_person_bow", "first_person_unbow", "first_person_use"}};
    for (std::size_t l = 0; l < layers.size(); ++l)
        for (const auto& state : layers[l])
        {
            c->AddTrigger(state);
            c->AddState(state, 0.5f, true, static_cast<int>(l));
            // The transition hangs on the layer's any-state list, so firing a trigger reaches its
            // state without a path from the current one. Indexing layers[l] relies on the AddState
            // call just above having made that layer exist.
            c->layers[l].anyState.push_back({state, {{Stage::AnimatorConditionMode::If, state}}});
        }
    return c;
}

class AnimationDriverTest : public GameTest
{
protected:
    // Returns the object and not its animator, so a test can add the component under test to the
    // same object. The controller should be complete before it is handed over, since the animator
    // receives it as const.
    Stage::GameObject* MakeModel(const std::string& name, std::shared_ptr<const Stage::AnimatorController> c)
    {
        auto* o = host->Scenes().ActiveScene().CreateObject(name);
        o->AddComponent<Stage::Animator>(std::move(c));
        return o;
    }
};

TEST_F(AnimationDriverTest, AChannelTriggersOncePerChange)
{
    auto* o = MakeModel("Body", PlayerController());
    auto* animation = o->AddComponent<PlayerAnimation>();
    auto* animator = o->GetComponent<Stage::Animator>();

    animation->PlayBodyMovingAnimation();
    // The trigger has to be read before the host steps, because the step consumes it and leaves
    // the new state as the evidence.
    EXPECT_TRUE(animator->IsTriggerSet("body_run"));
    host->Step(1.0 / 60); // the transition takes the trigger
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("body_run"));
    animation->PlayBodyMovingAnimation();
    // No step runs between the repeated call and this check, so a trigger fired by mistake would
    // still be set here.
    EXPECT_FALSE(animator->IsTriggerSet("body_run")); // the same value again: nothing
    EXPECT_EQ(animation->CurrentBody(), EPlayerAnimation::body_run);

    // Use, idle, use: three changes of the right-hand channel, three triggers.
    int entries = 0;
    // The fourth call repeats the third on purpose. It must add nothing, which makes the expected
    // sum 1 + 1 + 1 + 0 = 3.
    for (auto play : {&PlayerAnimation::PlayRightHandUsedAnimation, &PlayerAnimation::PlayRightHandIdleAnimation,
                      &PlayerAnimation::PlayRightHandUsedAnimation, &PlayerAnimation::PlayRightHandUsedAnimation})
    {
        (animation->*play)();
        // Counted before the step that consumes the trigger. If a trigger survived into the next
        // pass, the repeated call would be counted too and the sum would be 4.
        if (animator->IsTriggerSet("hand_right_use") || animator->IsTriggerSet("hand_right_idle")) ++entries;
        host->Step(1.0 / 60);
    }
    EXPECT_EQ(entries, 3);
    // Channels are independent: the first-person channel still fires its first value.
    animation->PlayBow();
    // The right hand is already in use at this point, yet that is a different channel with its own
    // remembered value, so this first call counts as a change.
    EXPECT_TRUE(animator->IsTriggerSet("first_person_bow"));
    EXPECT_EQ(Engine::Components::ToString(EPlayerAnimation::first_person_use), "first_person_use");
}

TEST_F(AnimationDriverTest, TheWrapperPlaysOnlyAnActiveEnabledAnimator)
{
    auto c = std::make_shared<Stage::AnimatorController>();
    c->AddState("Idle", 1.0f, true);
    // Open does not loop, which lets the last check of this test see it come to an end. Idle is
    // added first and is the state the animator starts in.
    c->AddState("Open", 0.5f, false);
    auto* o = MakeModel("Chest", c);
    Engine::Utils::AnimatorHelper helper(o->GetComponent<Stage::Animator>());
    EXPECT_TRUE(helper.ClipAvailable("Open"));
    EXPECT_FALSE(helper.ClipAvailable("Close"));
    EXPECT_FLOAT_EQ(helper.GetClipLength("Open"), 0.5f);
    // The numeric overload counts clips in the order their states were added, so 1 is Open. An
    // unknown name or an index past the end gives a length of 0 instead of failing.
    EXPECT_FLOAT_EQ(helper.GetClipLength(1), 0.5f);
    EXPECT_FLOAT_EQ(helper.GetClipLength("Close"), 0);
    EXPECT_FLOAT_EQ(helper.GetClipLength(7), 0);

    o->SetActive(false);
    // A Play on an inactive object is dropped, not kept for later: after reactivation the animator
    // is still in Idle.
    helper.Play("Open", 0);
    o->SetActive(true);
    EXPECT_TRUE(helper.IsPlaying("Idle"));
    helper.SetEnabled(false);
    // The same holds for a disabled animator on an active object. Asking for the current state
    // still works while it is disabled.
    helper.Play("Open", 0);
    EXPECT_TRUE(helper.IsPlaying("Idle"));
    helper.SetEnabled(true);
    helper.Play("Open", 0);
    // No step is needed after Play; the new state is visible at once.
    EXPECT_TRUE(helper.IsPlaying("Open"));
    // 0.6 s is just past the 0.5 s clip, so the state is still Open but no longer counts as
    // playing.
    host->Advance(0.6);
    EXPECT_FALSE(helper.IsPlaying()); // run to its end
}

TEST_F(AnimationDriverTest, SeveralAnimatorsPlayTogetherTheMainOneAnswers)
{
    auto main = std::make_shared<Stage::AnimatorController>();
    main->AddState("Idle", 1.0f, true);
    // Walk lasts 2 s here and 1 s in the part's controller. The differing lengths let the later
    // length check tell which animator answered.
    main->AddState("Walk", 2.0f, true);
    main->AddTrigger("go");
    auto part = std::make_shared<Stage::AnimatorController>();
    part->AddState("Idle", 1.0f, true);
    part->AddState("Walk", 1.0f, true);
    auto* a = MakeModel("Body", main)->GetComponent<Stage::Animator>();
    auto* b = MakeModel("Tail", part)->GetComponent<Stage::Animator>();
    Engine::Utils::MultiAnimatorHelper helper(a, {b});
    helper.Play("Walk", 0);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(helper.GetClipLength("Walk"), 2.0f);
    helper.PlayTrigger("go");
    // The main animator declares this trigger, yet PlayTrigger leaves it unset. No step ran in
    // between that could have consumed it.
    EXPECT_FALSE(a->IsTriggerSet("go"));
    helper.SetEnabled(false);
    // Disabling the group passes on to the sub-helpers; subHelpers[0] wraps the Tail animator.
    EXPECT_FALSE(helper.subHelpers[0].Enabled());
    helper.Play("Idle", 0);
    // Walk is left over from the first Play. The disabled group ignored the request for Idle.
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(AnimationDriverTest, EndRunReportsOncePerRun)
{
    auto c = std::make_shared<Stage::AnimatorController>();
    c->AddState("Idle", 1.0f, true);
    auto& loop = c->AddState("Swing", 1.0f, true);
    // The state stores a factory and not an instance, so the behaviour object is made later, and
    // the test must fetch it from the animator to subscribe to it.
    loop.behaviours.push_back([] { return std::make_unique<Engine::Components::EndRun>(); });
    auto* animator = MakeModel("Door", c)->GetComponent<Stage::Animator>();
    auto* end = animator->GetBehaviour<Engine::Components::EndRun>("Swing");
    ASSERT_NE(end, nullptr);
    int reports = 0;
    end->Finished.Add(Stage::Delegate<void()>::Unique([&] { ++reports; }));

    animator->Play("Swing", 0);
    // In 3.5 s the one-second loop ends three times, so a report on every loop would give 3 here.
    host->Advance(3.5); // a looping state: once, at the end of its first loop
    EXPECT_EQ(reports, 1);
    animator->Play("Idle", 0);
    EXPECT_EQ(reports, 1); // left after it had reported
    animator->Play("Swing", 0);
    // Entering Swing again starts a new run and allows a new report. At 0.4 s the loop has not
    // ended, so the second report comes from leaving the state early.
    host->Advance(0.4);
    animator->Play("Idle", 0); // left at 40 %
    EXPECT_EQ(reports, 2);
}

TEST_F(AnimationDriverTest, TheClipsShootEventReachesTheGame)
{
    auto c = std::make_shared<Stage::AnimatorController>();
    c->AddState("Attack", 1.0f, false);
    // The controller has one state, so clips[0] is the Attack clip. The event sits at the middle
    // of its one second, and a run of 0.6 s passes it once.
    c->clips[0].events.push_back({0.5f, "ShootEvent"});
    auto* o = MakeModel("Skeleton", c);
    auto* relay = o->AddComponent<Engine::Components::AnimateEvent>();
    host->Advance(0.6); // nobody listening: nothing happens
    int shots = 0;
    relay->shootAction.Add(Stage::Delegate<void()>::Unique([&] { ++shots; }));
    // Play restarts the clip although Attack was already the current state. Without the restart,
    // time would go on from 0.6 s, past the event, and no shot would be counted.
    o->GetComponent<Stage::Animator>()->Play("Attack", 0);
    host->Advance(0.6);
    EXPECT_EQ(shots, 1);
}

} // namespace
