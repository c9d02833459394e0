// Work on other threads is due at a time of the manual clock; a step waits for it.
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/Task.h"
#include "platform/stage/tasks/WorkerPool.h"

#include "platform/stage/core/Clock.h"

#include <atomic>
#include <future>
#include <latch>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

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

TEST(WorkerPool, AWaitWithNothingDueWakesNoWorker)
{
    ManualClock clock;
    WorkerPool pool(clock, 4);
    // Every worker runs once (four jobs that finish only together), then goes to sleep.
    std::latch together(4);
    for (int i = 0; i < 4; ++i) pool.RunAt(0.0, [&] { together.arrive_and_wait(); });
    pool.WaitIdle();
    pool.RunAt(100.0, [] {}); // due later: nobody needs it yet
    const std::uint64_t before = pool.WakeUps();
    for (int frame = 0; frame < 2000; ++frame)
    {
        clock.Advance(1.0 / 60.0);
        pool.WaitDue(clock.Now());
    }
    EXPECT_EQ(pool.WakeUps(), before);
    EXPECT_EQ(pool.Pending(), 1u);
}

TEST(WorkerPool, ABatchDueNowStartsOnTheWorkersWithNobodyWaitingForIt)
{
    ManualClock clock;
    WorkerPool pool(clock, 3);
    // Three jobs that can only finish together: three workers run them at once, on their own.
    std::latch together(3), finished(3);
    std::atomic<int> onThisThread{0};
    const auto self = std::this_thread::get_id();
    pool.RunBatchAt(0.0, 3, [&](std::size_t) {
        if (std::this_thread::get_id() == self) ++onThisThread;
        together.arrive_and_wait();
        finished.count_down();
    });
    finished.wait();
    EXPECT_EQ(onThisThread.load(), 0);
}

TEST(WorkerPool, AWaiterRunsDueBatchJobsItselfWhileEveryWorkerIsBusy)
{
    ManualClock clock;
    WorkerPool pool(clock, 1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::latch busy(1);
    pool.RunAt(0.0, [&] {
        busy.count_down();
        released.wait();
    });
    busy.wait(); // the only worker is held
    std::vector<int> ran(20, 0);
    pool.Wait(pool.RunBatchAt(0.0, ran.size(), [&](std::size_t i) { ++ran[i]; }));
    for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], 1) << i;
    release.set_value();
    pool.WaitIdle();
}

TEST(WorkerPool, WaitingForABatchRunsItWhateverItsDueTime)
{
    ManualClock clock;
    WorkerPool pool(clock, 2);
    std::atomic<int> ran{0};
    auto handle = pool.RunBatchAt(5.0, 8, [&](std::size_t) { ++ran; });
    EXPECT_FALSE(handle.Done());
    pool.Wait(handle);
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(ran.load(), 8);
    EXPECT_EQ(clock.Now(), 0.0);
}

TEST(WorkerPool, AProgressWaitUsesEachResultAsItComesAndWakesOnlyForItsFlag)
{
#ifdef __linux__
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) < 2)
        GTEST_SKIP() << "on one core a progress wait sleeps until nothing is due";
#endif
    ManualClock clock;
    WorkerPool pool(clock, 2);
    std::atomic<bool> first{false}, second{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Jobs that only workers run, due later than the clock: the wait makes them run now.
    pool.RunAt(1.0, [&] { first = true; });
    pool.RunAt(1.0, [&] {
        released.wait();
        second = true;
    });
    std::atomic<int> others{0};
    for (int i = 0; i < 50; ++i) pool.RunAt(1.0, [&] { ++others; });
    int calls = 0;
    bool secondHeldWhenFirstWasUsed = false;
    pool.WaitDue(1.0, [&]() -> const std::atomic<bool>* {
        ++calls;
        if (!first) return &first;
        if (!second)
        {
            secondHeldWhenFirstWasUsed = true;
            release.set_value();
            return &second;
        }
        return nullptr;
    });
    EXPECT_TRUE(secondHeldWhenFirstWasUsed);
    EXPECT_TRUE(second.load());
    // Once to start, once when the first job's flag was set, once when the second's was; the
    // fifty other jobs finishing woke nobody.
    EXPECT_LE(calls, 3);
    pool.WaitDue(1.0);
    EXPECT_EQ(others.load(), 50);
    EXPECT_EQ(clock.Now(), 0.0);
}
