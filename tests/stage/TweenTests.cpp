// Tweens on game and real time, sequences with callbacks, intervals and loops.
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Tween.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Stage;

namespace
{
void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Tween, SineEasings)
{
    // InSine is 1 - cos(t * pi / 2), so 0.5 gives 1 - 0.70711 = 0.29289. InOutSine is (1 - cos(pi
    // * t)) / 2, so 0.25 gives (1 - 0.70711) / 2 = 0.14645.
    struct Case
    {
        Ease ease;
        float t, expected;
    } cases[] = {{Ease::Linear, 0.25f, 0.25f},   {Ease::InSine, 0.5f, 0.29289f}, {Ease::OutSine, 0.5f, 0.70711f},
                 {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InSine, 1.0f, 1.0f},
                 {Ease::OutSine, 0.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
}

TEST(Tween, MoveAndRelativeMoveReachTheirEndAndComplete)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("o");
    auto& t = o->GetTransform();
    t.localPosition = {1, 0, 0};
    int done = 0;
    Tweens::Move(t, {1, 10, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    host.Advance(0.5);
    // Halfway from 0 to 10 on a linear ease is 5; at 10 units per second the tolerance of 0.2
    // allows 0.02 s of frame timing.
    EXPECT_NEAR(t.Position().y, 5.0f, 0.2f);
    // This makes 1.1 s in all. The tween must stop at its end value, not run past it, and call
    // back once.
    host.Advance(0.6);
    ExpectVec(t.Position(), {1, 10, 0});
    EXPECT_EQ(done, 1);

    Tweens::MoveBy(t, {0, -2, 0}, 0.5f);
    host.Advance(0.6);
    ExpectVec(t.Position(), {1, 8, 0});
}

TEST(Tween, PausedGameTimeHoldsGameTweensButNotRealTimeOnes)
{
    Host host;
    auto* a = host.Scenes().ActiveScene().CreateObject("a");
    auto* b = host.Scenes().ActiveScene().CreateObject("b");
    Tweens::Move(a->GetTransform(), {0, 1, 0}, 0.5f);
    // SetUpdate(true) puts this tween on real time, so it finishes within the second below while
    // the other one stays at its start.
    Tweens::Move(b->GetTransform(), {0, 1, 0}, 0.5f)->SetUpdate(true);
    host.SetTimeScale(0);
    host.Advance(1.0);
    EXPECT_FLOAT_EQ(a->GetTransform().Position().y, 0.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().Position().y, 1.0f);
}

TEST(Tween, SequenceWithCallbacksIntervalsAndLoops)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("o");
    auto& t = o->GetTransform();
    std::vector<float> calls;
    auto seq = Tweens::NewSequence();
    // One pass lasts 1 s: 0.5 s of movement, a callback, 0.5 s of waiting, a callback. Two passes
    // end at 2 s, so the checks at 0.6, 1.1 and 2.1 s find one, two and four calls.
    seq->Append(Tweens::MoveBy(t, {0, 1, 0}, 0.5f));
    seq->AppendCallback([&] { calls.push_back(static_cast<float>(host.GetTime().time)); });
    seq->AppendInterval(0.5f);
    seq->AppendCallback([&] { calls.push_back(-1); });
    seq->SetLoops(2);
    int completed = 0;
    seq->OnComplete([&] { ++completed; });
    host.Advance(0.6);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-3f);
    host.Advance(0.5);
    EXPECT_EQ(calls.size(), 2u);
    host.Advance(1.0);
    EXPECT_EQ(calls.size(), 4u); // both callbacks again in the second loop
    // Completion belongs to the whole sequence, not to each pass, so two loops still count one.
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(t.Position().y, 1.0f, 1e-3f); // a relative move replays the same stretch
}

TEST(Tween, PunchScaleReturnsToItsBaseAndDestroyedTargetsEndQuietly)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("o");
    auto& t = o->GetTransform();
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.3f);
    // This must fall inside the 0.3 s of the punch, while the scale is away from its base; the
    // next advance brings the total to 0.35 s.
    host.Advance(0.05);
    EXPECT_NE(t.localScale.x, 1.0f);
    host.Advance(0.3);
    ExpectVec(t.localScale, {1, 1, 1});

    auto tw = Tweens::Rotate(t, {0, 90, 0}, 1.0f);
    // t refers to this object's transform, so nothing below reads it. Only the tween's own handle
    // and the host's count are checked, and a count of zero also means the finished punch has been
    // removed.
    GameObject::Destroy(o);
    host.Advance(0.1);
    host.Advance(1.0);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_EQ(host.Tweens().Count(), 0u);
}
