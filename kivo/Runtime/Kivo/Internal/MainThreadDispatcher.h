// The library's own main-thread queue, a component on the scene object
// "Kivo-x Main Thread Dispatcher" that survives scene changes. Any thread may
// append; once per frame the main thread drains it while holding the queue's
// re-entrant monitor, so an action that dispatches another one from the main
// thread sees it run in the same drain, and another thread that dispatches
// during the drain waits for the drain to end and is run in the next frame.
//
// The queue and its monitor live in a shared Queue that Thread hands to native
// threads: a native thread takes its reference under Thread's lock and appends
// after releasing that lock, so it never holds Thread's lock while it waits for
// the monitor (the drain's actions may ask Thread for the dispatcher). Once the
// component is gone the queue is closed: later actions are refused, not run.
#pragma once

#include "kivo/Runtime/Kivo/IDispatcher.h"
#include "platform/stage/scene/Component.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Kivo::Internal
{

class MainThreadDispatcher : public Stage::Component, public IDispatcher
{
public:
    class Queue
    {
    public:
        // False (the action dropped) once the queue is closed.
        bool Dispatch(std::function<void()> action);
        // Runs every action, also those queued by the actions it runs, holding the monitor throughout.
        void Drain();
        std::size_t Pending();
        // True while a drain runs (on the main thread: true inside one of its actions).
        bool Draining();
        // Drops what is queued and refuses what comes later.
        void Close();

    private:
        std::recursive_mutex _monitor;
        std::deque<std::function<void()>> _actions;
        bool _closed = false;
        int _draining = 0;
    };

    MainThreadDispatcher();
    ~MainThreadDispatcher() override;

    void Dispatch(std::function<void()> action) override;
    // Starts an engine routine on the dispatcher's scene object (main thread only).
    Stage::RoutineHandle Dispatch(Stage::Routine routine);
    // The per-frame drain. A failing action is logged and the drain goes on
    // with the next one; the monitor is released however the drain ends.
    void Update() override;
    // Actions waiting for the next drain.
    std::size_t Pending();

    const std::shared_ptr<Queue>& SharedQueue() const { return _queue; }

private:
    std::shared_ptr<Queue> _queue;
};

} // namespace Kivo::Internal
