// Asynchronous work as C++20 coroutines. A Task starts at once, may be awaited
// by several awaiters, and ends with a value or an error. Awaiting a completed
// task continues at once. Completing a task on the main thread resumes its
// awaiters inline, in the order they awaited; completing it on any other
// thread posts the resumptions to the main thread's queue. An awaiter whose
// coroutine is destroyed before the task ends is simply never resumed.
#pragma once

#include "platform/stage/tasks/MainThread.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Stage
{

template <class T = void> class Task;
template <class T = void> class TaskCompletionSource;

// The error a task carries when it was cancelled or could not run.
class TaskError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The text of an exception held in an exception_ptr.
std::string DescribeException(const std::exception_ptr& error);

namespace detail
{
struct Unit
{
};

// One waiting party: a suspended coroutine or a plain callback.
struct TaskWaiter
{
    std::coroutine_handle<> handle;
    std::function<void()> callback;
    bool cancelled = false; // touched on the main thread only
};

class TaskStateBase : public std::enable_shared_from_this<TaskStateBase>
{
public:
    bool IsCompleted() const
    {
        std::lock_guard lock(_mutex);
        return _completed;
    }
    std::exception_ptr Error() const
    {
        std::lock_guard lock(_mutex);
        return _error;
    }

    // Registers a waiter; returns false (and registers nothing) when already completed.
    bool AddWaiter(const std::shared_ptr<TaskWaiter>& waiter)
    {
        std::lock_guard lock(_mutex);
        if (_completed) return false;
        _waiters.push_back(waiter);
        return true;
    }

protected:
    // Marks the state completed (the caller stored the outcome under the lock
    // through the setter) and wakes the waiters by the resumption rule.
    template <class Store> bool Complete(Store&& store)
    {
        std::vector<std::shared_ptr<TaskWaiter>> waiters;
        {
            std::lock_guard lock(_mutex);
            if (_completed) return false;
            store();
            _completed = true;
            waiters.swap(_waiters);
        }
        if (MainThread::IsCurrent())
        {
            for (auto& w : waiters) Wake(w);
        }
        else
        {
            // The posted wake-ups keep the state alive until they have run.
            auto keep = shared_from_this();
            for (auto& w : waiters) MainThread::Post([w, keep] { Wake(w); });
        }
        return true;
    }

    void SetErrorLocked(std::exception_ptr e) { _error = std::move(e); }

    mutable std::mutex _mutex;

private:
    static void Wake(const std::shared_ptr<TaskWaiter>& w)
    {
        if (w->cancelled) return;
        if (w->handle)
            w->handle.resume();
        else if (w->callback)
            w->callback();
    }

    bool _completed = false;
    std::exception_ptr _error;
    std::vector<std::shared_ptr<TaskWaiter>> _waiters;
};

template <class T> class TaskState : public TaskStateBase
{
public:
    using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

    template <class V> bool SetValue(V&& v)
    {
        return Complete([&] { _value.emplace(std::forward<V>(v)); });
    }
    bool SetError(std::exception_ptr e)
    {
        return Complete([&] { SetErrorLocked(std::move(e)); });
    }
    Stored Value() const
    {
        std::lock_guard lock(_mutex);
        return *_value;
    }

private:
    std::optional<Stored> _value;
};

template <class T> struct TaskAwaiter
{
    std::shared_ptr<TaskState<T>> state;
    std::shared_ptr<TaskWaiter> waiter;

    TaskAwaiter(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
    TaskAwaiter(TaskAwaiter&& other) noexcept = default;
    ~TaskAwaiter()
    {
        if (waiter) waiter->cancelled = true;
    }

    bool await_ready() const { return state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> h)
    {
        waiter = std::make_shared<TaskWaiter>();
        waiter->handle = h;
        if (!state->AddWaiter(waiter))
        {
            waiter.reset();
            return false;
        }
        return true;
    }
    T await_resume()
    {
        waiter.reset();
        if (auto e = state->Error()) std::rethrow_exception(e);
        if constexpr (!std::is_void_v<T>) return state->Value();
    }
};

template <class T> struct TaskPromiseBase
{
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->SetError(std::current_exception()); }
};

template <class T> struct TaskPromise : TaskPromiseBase<T>
{
    Task<T> get_return_object();
    template <class V> void return_value(V&& v) { this->state->SetValue(std::forward<V>(v)); }
};

template <> struct TaskPromise<void> : TaskPromiseBase<void>
{
    Task<void> get_return_object();
    void return_void() { this->state->SetValue(Unit{}); }
};
} // namespace detail

template <class T> class Task
{
public:
    using promise_type = detail::TaskPromise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    bool Valid() const { return static_cast<bool>(_state); }
    bool IsCompleted() const { return _state && _state->IsCompleted(); }
    bool IsFaulted() const { return IsCompleted() && _state->Error() != nullptr; }
    bool IsCompletedSuccessfully() const { return IsCompleted() && _state->Error() == nullptr; }
    std::exception_ptr Exception() const { return _state ? _state->Error() : nullptr; }

    // The value of a completed task; rethrows its error; throws TaskError when not completed.
    T Result() const
    {
        if (!IsCompleted()) throw TaskError("task has not completed");
        if (auto e = _state->Error()) std::rethrow_exception(e);
        if constexpr (!std::is_void_v<T>) return _state->Value();
    }

    // Calls fn(task) once the task has completed (at once if it has), by the resumption rule.
    // The continuation holds the task weakly: a task nobody holds can never complete,
    // and its continuation then goes away with it instead of keeping it alive.
    void ContinueWith(std::function<void(const Task&)> fn) const
    {
        auto waiter = std::make_shared<detail::TaskWaiter>();
        std::weak_ptr<detail::TaskState<T>> weak = _state;
        waiter->callback = [weak, fn] {
            if (auto state = weak.lock()) fn(Task(state));
        };
        if (!_state->AddWaiter(waiter)) fn(*this);
    }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(_state); }

    // A task that has already completed with a value or an error.
    template <class V = T> static Task FromResult(V&& v)
        requires(!std::is_void_v<T>)
    {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->SetValue(std::forward<V>(v));
        return Task(s);
    }
    static Task Completed()
        requires std::is_void_v<T>
    {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->SetValue(detail::Unit{});
        return Task(s);
    }
    static Task FromException(std::exception_ptr e)
    {
        auto s = std::make_shared<detail::TaskState<T>>();
        s->SetError(std::move(e));
        return Task(s);
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail
{
template <class T> Task<T> TaskPromise<T>::get_return_object() { return Task<T>(this->state); }
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->state); }
} // namespace detail

template <class T> class TaskCompletionSource
{
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->IsCompleted(); }

    template <class V> bool TrySetResult(V&& v)
        requires(!std::is_void_v<T>)
    {
        return _state->SetValue(std::forward<V>(v));
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        return _state->SetValue(detail::Unit{});
    }
    template <class V> void SetResult(V&& v)
        requires(!std::is_void_v<T>)
    {
        if (!TrySetResult(std::forward<V>(v))) throw TaskError("task already completed");
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        if (!TrySetResult()) throw TaskError("task already completed");
    }
    bool TrySetException(std::exception_ptr e) { return _state->SetError(std::move(e)); }
    void SetException(std::exception_ptr e)
    {
        if (!TrySetException(std::move(e))) throw TaskError("task already completed");
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskError("task was cancelled"))); }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

// Completes after the given milliseconds of real time, on the main thread,
// driven by the frame loop (paused game time does not hold it back).
Task<void> Delay(int milliseconds);

// Completes when every task has completed: with all values in order, or with
// the first error (in list order) once all have ended.
template <class T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks)
{
    std::vector<T> values;
    values.reserve(tasks.size());
    std::exception_ptr first;
    for (auto& t : tasks)
    {
        try
        {
            values.push_back(co_await t);
        }
        catch (...)
        {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
    co_return values;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes with the first of the tasks to complete (successfully or not).
template <class T> Task<Task<T>> WhenAny(std::vector<Task<T>> tasks)
{
    TaskCompletionSource<Task<T>> first;
    if (tasks.empty())
    {
        first.TrySetException(std::make_exception_ptr(TaskError("WhenAny of no tasks")));
        return first.GetTask();
    }
    for (const auto& t : tasks)
        t.ContinueWith([first](const Task<T>& done) mutable { first.TrySetResult(done); });
    return first.GetTask();
}

// Lets a task run unobserved; a failure is logged as an exception and nothing else happens.
void LogTaskFailure(const std::exception_ptr& error);
template <class T> void Forget(const Task<T>& task)
{
    if (!task.Valid()) return;
    task.ContinueWith([](const Task<T>& t) {
        if (t.IsFaulted()) LogTaskFailure(t.Exception());
    });
}

} // namespace Stage
