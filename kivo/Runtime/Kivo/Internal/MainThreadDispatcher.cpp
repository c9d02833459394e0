#include "kivo/Runtime/Kivo/Internal/MainThreadDispatcher.h"

#include "kivo/Runtime/Kivo/Thread.h"
#include "platform/stage/core/Log.h"

#include <exception>
#include <string>

namespace Kivo::Internal
{

MainThreadDispatcher::~MainThreadDispatcher() { Thread::DispatcherGone(this); }

void MainThreadDispatcher::Dispatch(std::function<void()> action)
{
    std::lock_guard lock(_monitor);
    _actions.push_back(std::move(action));
}

Stage::RoutineHandle MainThreadDispatcher::Dispatch(Stage::Routine routine) { return StartCoroutine(std::move(routine)); }

void MainThreadDispatcher::Update()
{
    std::lock_guard lock(_monitor);
    while (!_actions.empty())
    {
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

std::size_t MainThreadDispatcher::Pending()
{
    std::lock_guard lock(_monitor);
    return _actions.size();
}

} // namespace Kivo::Internal
