// Named delayed calls and routines on the manual clock.
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/tasks/Task.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Stage;

namespace
{
// Steps a Host's clock by hand and checks when delayed calls and coroutines run. A component
// schedules the work, Step or Advance moves time, and the test then reads counters or trace
// strings that the callbacks filled through references. Those locals are shared with the scheduled
// work, so they must outlive its last run. Names identify delayed calls, while handles identify
// coroutines.
class Plain : public Component
{
};

// The coroutine keeps references, not copies, so the trace and the host must live until it ends.
// Each entry carries the frame count, which lets the test compare frames and not just order.
Routine Counter(std::vector<std::string>& trace, Host& host)
{
    trace.push_back("start@" + std::to_string(host.GetTime().frameCount));
    co_await NextFrame{};
    trace.push_back("frame@" + std::to_string(host.GetTime().frameCount));
    co_await WaitForSeconds{1.0};
    trace.push_back("seconds@" + std::to_string(host.GetTime().frameCount));
    co_await WaitForEndOfFrame{};
    trace.push_back("end@" + std::to_string(host.GetTime().frameCount));
}

Routine Realtime(bool& done)
{
    co_await WaitForSecondsRealtime{0.5};
    done = true;
}

// The task is taken by value so that the coroutine frame holds it across the suspension.
Routine AwaitTask(Task<int> t, int& got)
{
    got = co_await t;
}
} // namespace

TEST(Invoke, ScheduleCancelAndRescheduleByName)
{
    Host host;
    auto* c = host.Scenes().ActiveScene().CreateObject("o")->AddComponent<Plain>();
    int calls = 0;
    c->Invoke("tick", 1.0, [&] { ++calls; });
    EXPECT_TRUE(c->IsInvoking("tick"));
    host.Advance(0.5);
    c->CancelInvoke("tick");
    // The new call is due at 0.5 + 1.0 = 1.5. At 1.4 nothing has run, which also shows that the
    // cancelled call due at 1.0 is gone; at 1.6 only the second one fires.
    c->Invoke("tick", 1.0, [&] { calls += 10; }); // re-scheduled from now
    host.Advance(0.9);
    EXPECT_EQ(calls, 0);
    host.Advance(0.2);
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(c->IsInvoking("tick"));
}

TEST(Invoke, GameTimeCallsWaitWhilePausedRealTimeOnesDoNot)
{
    Host host;
    auto* c = host.Scenes().ActiveScene().CreateObject("o")->AddComponent<Plain>();
    int game = 0, real = 0;
    c->Invoke("g", 0.5, [&] { ++game; });
    // The last argument selects real time, so this call comes due while the time scale is 0. The
    // other still needs its full 0.5 game seconds after the pause.
    c->Invoke("r", 0.5, [&] { ++real; }, true);
    host.SetTimeScale(0);
    host.Advance(1.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    host.SetTimeScale(1);
    host.Advance(0.6);
    EXPECT_EQ(game, 1);
}

TEST(Invoke, RepeatingAndDestroyedOwners)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<Plain>();
    int calls = 0;
    c->InvokeRepeating("r", 0.1, 0.25, [&] { ++calls; });
    host.Advance(1.0); // at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(calls, 4);
    GameObject::Destroy(o);
    // The next repeat would fall at 1.1, inside this advance, so an unchanged count shows that
    // destroying the owner ended the series.
    host.Advance(1.0);
    EXPECT_EQ(calls, 4);
}

TEST(Routines, WaitForFramesSecondsAndEndOfFrame)
{
    Host host;
    auto* c = host.Scenes().ActiveScene().CreateObject("o")->AddComponent<Plain>();
    std::vector<std::string> trace;
    host.Step(1.0 / 60); // frame 0 done
    c->StartCoroutine(Counter(trace, host));
    // The body runs inside StartCoroutine up to its first co_await, so the entry exists before any
    // further step.
    EXPECT_EQ(trace, (std::vector<std::string>{"start@1"}));
    host.Step(1.0 / 60); // started between frames: the coming frame resumes it
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "frame@1");
    // The one-second wait began in the frame just stepped: 0.98 falls short of it, and 1.03 in
    // total passes it.
    host.Advance(0.98);
    EXPECT_EQ(trace.size(), 2u);
    host.Advance(0.05);
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[2].substr(0, 8), "seconds@");
    EXPECT_EQ(trace[3].substr(4), trace[2].substr(8)); // same frame, at its end
}

TEST(Routines, StopOnDeactivationAndRealTimeWaitsRunWhilePaused)
{
    Host host;
    auto* o = host.Scenes().ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<Plain>();
    bool done = false;
    auto h = c->StartCoroutine(Realtime(done));
    EXPECT_TRUE(h.Running());
    host.SetTimeScale(0);
    host.Advance(0.6);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.Running());

    done = false;
    h = c->StartCoroutine(Realtime(done));
    // Deactivating the object stops the routine at once, before time moves.
    o->SetActive(false);
    EXPECT_FALSE(h.Running());
    host.Advance(1.0);
    EXPECT_FALSE(done);
}

TEST(Routines, AStoppedRoutineIsNotResumedByItsTask)
{
    Host host;
    auto* c = host.Scenes().ActiveScene().CreateObject("o")->AddComponent<Plain>();
    TaskCompletionSource<int> tcs;
    int got = 0;
    auto h = c->StartCoroutine(AwaitTask(tcs.GetTask(), got));
    c->StopCoroutine(h);
    tcs.SetResult(5); // must not touch the destroyed routine
    EXPECT_EQ(got, 0);

    // Awaiting a task that is already complete does not suspend, so the routine has finished by
    // the time StartCoroutine returns.
    auto h2 = c->StartCoroutine(AwaitTask(Task<int>::FromResult(9), got));
    EXPECT_EQ(got, 9);
    EXPECT_FALSE(h2.Running());
}
