#include "kivo/Runtime/Kivo/ObserverHandle.h"

namespace Kivo
{

void ObserverHandle::Add(std::function<void()> rollback) { _guards.emplace_back(std::move(rollback)); }

void ObserverHandle::Clear()
{
    // Taken out first: a rollback may not reach back into this list.
    auto guards = std::move(_guards);
    _guards.clear();
    for (auto& guard : guards) guard.Dispose();
}

} // namespace Kivo
