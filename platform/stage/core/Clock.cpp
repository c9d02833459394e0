/*
 * Both clocks change their state under the mutex and notify after releasing it, so a waiter cannot
 * miss a change between its test and its sleep.
 */
#include "platform/stage/core/Clock.h"

#include <chrono>

namespace Stage
{

double ManualClock::Now() const
{
    std::lock_guard lock(_mutex);
    return _now;
}

bool ManualClock::WaitUntil(double t)
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _shutdown || _now >= t; });
    // If the time was reached as well, this is true even after a shutdown; RealClock reports the
    // shutdown first.
    return !_shutdown || _now >= t;
}

void ManualClock::Shutdown()
{
    {
        std::lock_guard lock(_mutex);
        _shutdown = true;
    }
    _changed.notify_all();
}

void ManualClock::Advance(double seconds)
{
    {
        std::lock_guard lock(_mutex);
        // Zero or negative steps are ignored, so time cannot run backwards.
        if (seconds > 0) _now += seconds;
    }
    _changed.notify_all();
}

void ManualClock::Set(double now)
{
    {
        std::lock_guard lock(_mutex);
        if (now > _now) _now = now;
    }
    _changed.notify_all();
}

namespace
{
double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

RealClock::RealClock() : _origin(MonotonicSeconds()) {}

double RealClock::Now() const { return MonotonicSeconds() - _origin; }

bool RealClock::WaitUntil(double t)
{
    std::unique_lock lock(_mutex);
    for (;;)
    {
        if (_shutdown) return false;
        const double left = t - Now();
        if (left <= 0) return true;
        // The wait may end early, so the loop tests the shutdown flag and the time again.
        _changed.wait_for(lock, std::chrono::duration<double>(left));
    }
}

void RealClock::Shutdown()
{
    {
        std::lock_guard lock(_mutex);
        _shutdown = true;
    }
    _changed.notify_all();
}

} // namespace Stage
