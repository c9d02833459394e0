// Tasks on the main thread: eager start, several awaiters, errors, and inline
// resumption. Completion from other threads is in TaskThreadTests.cpp.
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/Task.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using namespace Stage;

namespace
{
// The source and id are taken by value, so the coroutine frame owns them across the wait; trace is
// a reference and must outlive the returned task.
Task<int> AddOne(Task<int> source, std::vector<std::string>& trace, std::string id)
{
    trace.push_back(id + " waits");
    int v = co_await source;
    trace.push_back(id + " got " + std::to_string(v));
    co_return v + 1;
}

Task<void> Fails()
{
    // The co_return below is never reached, but it makes this function a coroutine: the exception
    // is stored in the returned task instead of leaving the call.
    throw std::runtime_error("boom");
    co_return;
}
} // namespace

TEST(Task, CompletingOnTheMainThreadResumesAwaitersInlineInOrder)
{
    Host host;
    std::vector<std::string> trace;
    TaskCompletionSource<int> tcs;
    auto a = AddOne(tcs.GetTask(), trace, "a");
    auto b = AddOne(tcs.GetTask(), trace, "b");
    EXPECT_EQ(trace, (std::vector<std::string>{"a waits", "b waits"}));
    // Both continuations run inside this call, in the order they began to wait, so the trace is
    // complete without a step of the host.
    tcs.SetResult(41);
    EXPECT_EQ(trace, (std::vector<std::string>{"a waits", "b waits", "a got 41", "b got 41"}));
    ASSERT_TRUE(a.IsCompleted());
    EXPECT_EQ(a.Result(), 42);
    EXPECT_EQ(b.Result(), 42);
}

TEST(Task, AwaitingACompletedTaskContinuesAtOnce)
{
    Host host;
    std::vector<std::string> trace;
    auto done = Task<int>::FromResult(1);
    auto t = AddOne(done, trace, "x");
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 2);
}

TEST(Task, ErrorsTravelToAwaitersAndForgetLogsThem)
{
    Host host;
    LogCapture log;
    auto failing = Fails();
    EXPECT_TRUE(failing.IsFaulted());
    // Reading the error does not use it up: Forget below still logs it once.
    EXPECT_THROW(failing.Result(), std::runtime_error);
    Forget(failing);
    EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1u);
    Forget(Task<int>::FromResult(3));
    EXPECT_EQ(log.Lines().size(), 1u);

    TaskCompletionSource<void> tcs;
    EXPECT_TRUE(tcs.TrySetResult());
    // The first completion stands. A second one is reported as false by TrySetResult and as a
    // TaskError by SetResult.
    EXPECT_FALSE(tcs.TrySetResult());
    EXPECT_THROW(tcs.SetResult(), TaskError);
}

TEST(Task, DelayRunsOnRealTimeEvenWhenGameTimeStops)
{
    Host host;
    host.SetTimeScale(0);
    auto d = Delay(500);
    // 0.45 s is short of the 500 ms; the 0.1 s that follows makes 0.55 s.
    host.Advance(0.45);
    EXPECT_FALSE(d.IsCompleted());
    host.Advance(0.1);
    EXPECT_TRUE(d.IsCompletedSuccessfully());
}

TEST(Task, WhenAllAndWhenAny)
{
    Host host;
    TaskCompletionSource<int> a, b;
    auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    auto any = WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    b.SetResult(2);
    EXPECT_TRUE(any.IsCompleted());
    // The outer Result() is the task that finished first, the inner one its value.
    EXPECT_EQ(any.Result().Result(), 2);
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    ASSERT_TRUE(all.IsCompleted());
    // Results follow the order of the input, not of completion: b finished first, yet its 2 comes
    // second.
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

    TaskCompletionSource<void> c, d;
    auto allVoid = WhenAll(std::vector<Task<void>>{c.GetTask(), d.GetTask()});
    c.SetException(std::make_exception_ptr(std::runtime_error("first")));
    EXPECT_FALSE(allVoid.IsCompleted()); // waits for every task
    d.SetResult();
    EXPECT_TRUE(allVoid.IsFaulted());
}
