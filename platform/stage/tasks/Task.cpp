/*
 * Implements the non-template task helpers: a host-driven delay, a join of void tasks and the
 * logging of failures.
 */
#include "platform/stage/tasks/Task.h"

#include "platform/stage/core/Log.h"

namespace Stage
{

std::string DescribeException(const std::exception_ptr& error)
{
    if (!error) return "no error";
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}

Task<void> Delay(int milliseconds)
{
    TaskCompletionSource<void> tcs;
    const double seconds = milliseconds > 0 ? milliseconds / 1000.0 : 0.0;
    // The captured copy shares the task's state and keeps it alive until the timer fires.
    if (!MainThread::AfterRealSeconds(seconds, [tcs]() mutable { tcs.TrySetResult(); }))
        tcs.TrySetException(std::make_exception_ptr(TaskError("Delay needs a running host")));
    return tcs.GetTask();
}

Task<void> WhenAll(std::vector<Task<void>> tasks)
{
    std::exception_ptr first;
    for (auto& t : tasks)
    {
        try
        {
            co_await t;
        }
        catch (...)
        {
            // Keeping the error lets the remaining tasks be awaited: if the second and third fail,
            // the second's error is rethrown below and faults the returned task.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void LogTaskFailure(const std::exception_ptr& error) { Log::Exception(DescribeException(error)); }

} // namespace Stage
