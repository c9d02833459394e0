// The library's own main-thread queue, a component on the scene object
// "Kivo-x Main Thread Dispatcher" that survives scene changes. Any thread may
// append; once per frame the main thread drains it while holding the queue's
// re-entrant monitor, so an action that dispatches another one from the main
// thread sees it run in the same drain, and another thread that dispatches
// during the drain waits for the drain to end and is run in the next frame.
#pragma once

#include "kivo/Runtime/Kivo/IDispatcher.h"
#include "platform/stage/scene/Component.h"

#include <deque>
#include <functional>
#include <mutex>

namespace Kivo::Internal
{

class MainThreadDispatcher : public Stage::Component, public IDispatcher
{
public:
    ~MainThreadDispatcher() override;

    void Dispatch(std::function<void()> action) override;
    // Starts an engine routine on the dispatcher's scene object (main thread only).
    Stage::RoutineHandle Dispatch(Stage::Routine routine);
    // The per-frame drain. A failing action is logged and the drain goes on
    // with the next one; the monitor is released however the drain ends.
    void Update() override;
    // Actions waiting for the next drain.
    std::size_t Pending();

private:
    std::recursive_mutex _monitor;
    std::deque<std::function<void()>> _actions;
};

} // namespace Kivo::Internal
