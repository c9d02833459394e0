// The library's clock: real (unscaled) seconds of the host the library was
// started on (PluginManager::InitializePlugins), so caps, delays and watchdogs
// keep running while the game is paused.
#pragma once

#include <functional>

namespace Kivo::Internal
{

class RealTime
{
public:
    // Seconds of real time since the host started; 0 while the library is not started.
    static double Now();
    // Runs fn on the main thread once the real seconds have passed; false (fn dropped) while the
    // library is not started. A plain timer rather than a Delay task: a wait that is still pending
    // when the host goes away leaves nothing behind.
    static bool After(double seconds, std::function<void()> fn);
};

} // namespace Kivo::Internal
