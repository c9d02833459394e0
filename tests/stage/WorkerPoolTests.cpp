// Work on other threads is due at a time of the manual clock; a step waits for it.
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/Task.h"
#include "platform/stage/tasks/WorkerPool.h"

#include "platform/stage/core/Clock.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Stage;

namespace
{
Task<void> RecordResumingThread(Task<int> t, std::thread::id& resumedOn)
{
    co_await t;
    resumedOn = std::this_thread::get_id();
}
} // namespace

TEST(WorkerPool, StepWaitsForJobsDueByTheNewTime)
{
    Host host(HostOptions{.manualClock = true, .workers = 4});
    std::atomic<int> ran{0};
    std::vector<int> applied;
    for (int i = 0; i < 50; ++i)
        host.Workers().RunAt(0.5, [&, i] {
            ++ran;
            host.Post([&, i] { applied.push_back(i); });
        });
    host.Step(0.25);
    EXPECT_EQ(ran.load(), 0);
    host.Step(0.25);
    EXPECT_EQ(ran.load(), 50); // all due by 0.5 finished before the frame ran
    EXPECT_EQ(applied.size(), 50u);
}

TEST(WorkerPool, CompletionOnAWorkerResumesOnTheMainThread)
{
    Host host(HostOptions{.manualClock = true, .workers = 2});
    TaskCompletionSource<int> tcs;
    std::thread::id resumedOn;
    auto waiter = RecordResumingThread(tcs.GetTask(), resumedOn);
    host.Workers().RunAt(0.1, [tcs]() mutable { tcs.SetResult(1); });
    host.Advance(0.2);
    EXPECT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(WorkerPool, EachWaitEndsWhenItsOwnJobsAreDoneWhateverLaterJobsStillRun)
{
    ManualClock clock;
    clock.Set(2.0);
    WorkerPool pool(clock, 2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> ranEarly{false}, finishedLate{false};
    pool.RunAt(2.0, [&] {
        released.wait();
        finishedLate = true;
    });
    pool.RunAt(1.0, [&] { ranEarly = true; });
    // A second waiter wants the late job too.
    bool lateDoneWhenTheLaterWaitEnded = false;
    std::thread later([&] {
        pool.WaitDue(2.0);
        lateDoneWhenTheLaterWaitEnded = finishedLate.load();
    });
    pool.WaitDue(1.0);
    EXPECT_TRUE(ranEarly.load());
    EXPECT_FALSE(finishedLate.load()); // still held: the nearer wait did not wait for it
    release.set_value();
    later.join();
    EXPECT_TRUE(lateDoneWhenTheLaterWaitEnded);
}
