/*
 * Reads time and sets timers through the library's host, with a fallback for when there is none.
 */
#include "kivo/Runtime/Kivo/Internal/RealTime.h"

#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/scene/Host.h"

namespace Kivo::Internal
{

double RealTime::Now()
{
    auto* host = PluginManager::LibraryHost();
    return host ? host->GetTime().unscaledTime : 0.0;
}

bool RealTime::After(double seconds, std::function<void()> fn)
{
    auto* host = PluginManager::LibraryHost();
    if (host == nullptr) return false;
    // A negative wait counts as none: -2 becomes 0.
    host->AfterRealSeconds(seconds < 0 ? 0 : seconds, std::move(fn));
    return true;
}

} // namespace Kivo::Internal
