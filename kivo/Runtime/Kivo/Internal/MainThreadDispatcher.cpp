/*
 * Collects actions from any thread and runs them on the main thread in Update. The component
 * forwards to a shared Queue, which can outlive it and refuses actions once closed.
 */
#include "kivo/Runtime/Kivo/Internal/MainThreadDispatcher.h"

#include "kivo/Runtime/Kivo/Thread.h"
#include "platform/stage/core/Log.h"

#include <exception>
#include <string>

namespace Kivo::Internal
{

bool MainThreadDispatcher::Queue::Dispatch(std::function<void()> action)
{
    std::lock_guard lock(_monitor);
    if (_closed) return false;
    _actions.push_back(std::move(action));
    return true;
}

void MainThreadDispatcher::Queue::Drain()
{
    std::lock_guard lock(_monitor);
    ++_draining;
    // Lowers the count however the drain ends. It is declared after the lock, so it runs while the
    // monitor is still held. A count is used because an action may start a nested drain.
    struct Done
    {
        int& draining;
        ~Done() { --draining; }
    } done{_draining};
    while (!_actions.empty())
    {
        // Taken out of the deque before it runs, since the action may queue more, drain again or
        // close the queue.
        auto action = std::move(_actions.front());
        _actions.pop_front();
        try
        {
            action();
        }
        catch (const std::exception& e)
        {
            Stage::Log::Exception(std::string("kivo-x: main-thread action failed: ") + e.what());
        }
        catch (...)
        {
            Stage::Log::Exception("kivo-x: main-thread action failed");
        }
    }
}

std::size_t MainThreadDispatcher::Queue::Pending()
{
    std::lock_guard lock(_monitor);
    return _actions.size();
}

bool MainThreadDispatcher::Queue::Draining()
{
    std::lock_guard lock(_monitor);
    // Other threads wait for the monitor while a drain runs, so only the draining thread can see
    // true.
    return _draining > 0;
}

void MainThreadDispatcher::Queue::Close()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_monitor);
        // Called from inside an action, this empties the deque, so the running drain stops after
        // that action.
        _closed = true;
        dropped.swap(_actions);
    }
    // The dropped actions are destroyed here, outside the monitor.
}

MainThreadDispatcher::MainThreadDispatcher() : _queue(std::make_shared<Queue>()) {}

MainThreadDispatcher::~MainThreadDispatcher()
{
    // Thread is told first; a thread that already holds the queue then finds it closed and its
    // action is refused.
    Thread::DispatcherGone(this);
    _queue->Close();
}

void MainThreadDispatcher::Dispatch(std::function<void()> action)
{
    if (!_queue->Dispatch(std::move(action)))
        Stage::Log::Warning("kivo-x: an action came after the main-thread dispatcher closed; dropped");
}

Stage::RoutineHandle MainThreadDispatcher::Dispatch(Stage::Routine routine) { return StartCoroutine(std::move(routine)); }

void MainThreadDispatcher::Update()
{
    // Held by a local reference: an action may take the library down, and this component with it.
    const auto queue = _queue;
    queue->Drain();
}

std::size_t MainThreadDispatcher::Pending() { return _queue->Pending(); }

} // namespace Kivo::Internal
