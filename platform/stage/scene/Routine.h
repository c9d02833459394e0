// Routines: coroutines owned by a component that wait a frame, some seconds
// of game or real time, the end of the frame, or a task, and then go on.
// A routine stops when it returns, when its component stops it, and when its
// component's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <memory>

namespace Stage
{

class Component;
class Host;

namespace detail
{
struct RoutineControl
{
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    Host* host = nullptr;
    bool done = false;
    ~RoutineControl()
    {
        if (handle) handle.destroy();
    }
};
} // namespace detail

class Routine
{
public:
    struct promise_type
    {
        // The control block owns the frame (it destroys it); the frame only watches it.
        std::weak_ptr<detail::RoutineControl> control;

        Routine get_return_object()
        {
            auto owned = std::make_shared<detail::RoutineControl>();
            owned->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            control = owned;
            return Routine(owned);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept
        {
            if (auto c = control.lock()) c->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    explicit Routine(std::shared_ptr<detail::RoutineControl> control) : _control(std::move(control)) {}
    std::shared_ptr<detail::RoutineControl> Control() const { return _control; }

private:
    std::shared_ptr<detail::RoutineControl> _control;
};

// Identifies a started routine, to stop it; empty once it has ended.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineControl> c) : _control(std::move(c)) {}
    bool Running() const
    {
        auto c = _control.lock();
        return c && !c->done;
    }
    std::shared_ptr<detail::RoutineControl> Lock() const { return _control.lock(); }

private:
    std::weak_ptr<detail::RoutineControl> _control;
};

namespace detail
{
// Registers a suspended routine with the host's scheduler.
void WaitRoutine(std::coroutine_handle<Routine::promise_type> h, int kind, double seconds);
} // namespace detail

// co_await NextFrame{}: goes on in the next frame's queue step.
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::WaitRoutine(h, 0, 0); }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds{s}: goes on once s seconds of game time have passed.
struct WaitForSeconds
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::WaitRoutine(h, 1, seconds); }
    void await_resume() const noexcept {}
};

// co_await WaitForSecondsRealtime{s}: the same on real time (runs while the game is paused).
struct WaitForSecondsRealtime
{
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::WaitRoutine(h, 2, seconds); }
    void await_resume() const noexcept {}
};

// co_await WaitForEndOfFrame{}: goes on at the end of this frame, after drawing.
struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const { detail::WaitRoutine(h, 3, 0); }
    void await_resume() const noexcept {}
};

} // namespace Stage
