// Work on other threads is due at a time of the manual clock; a step waits for it.
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/Task.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <atomic>
#include <gtest/gtest.h>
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
