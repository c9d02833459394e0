// Tasks completed on other threads: the resumption is posted to the main
// thread's queue, and a task dropped on the other thread still runs its
// continuation there.
#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/Task.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Stage;

namespace
{
Task<int> AddOne(Task<int> source, std::vector<std::string>& trace, std::string id)
{
    trace.push_back(id + " waits");
    int v = co_await source;
    trace.push_back(id + " got " + std::to_string(v));
    co_return v + 1;
}
} // namespace

TEST(Task, CompletingOnAnotherThreadPostsTheResumption)
{
    Host host;
    std::vector<std::string> trace;
    TaskCompletionSource<int> tcs;
    auto t = AddOne(tcs.GetTask(), trace, "a");
    std::thread other([tcs]() mutable { tcs.SetResult(7); });
    other.join();
    EXPECT_FALSE(t.IsCompleted()); // not resumed on the other thread
    EXPECT_EQ(trace.size(), 1u);
    host.Step(0.01);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 8);
}

TEST(Task, AContinuationDoesNotKeepAnAbandonedTaskAlive)
{
    Host host;
    std::weak_ptr<int> probe;
    {
        TaskCompletionSource<int> never;
        auto marker = std::make_shared<int>(1);
        probe = marker;
        never.GetTask().ContinueWith([marker](const Task<int>&) {});
        Forget(never.GetTask());
    }
    EXPECT_TRUE(probe.expired()); // the state, its waiters and what they hold were freed

    // A task completed on another thread and then dropped there still runs its continuation.
    int ran = 0;
    {
        TaskCompletionSource<int> tcs;
        tcs.GetTask().ContinueWith([&](const Task<int>& t) { ran = t.Result(); });
        std::thread([tcs]() mutable { tcs.SetResult(3); }).join();
    }
    host.Step(0.01);
    EXPECT_EQ(ran, 3);
}
