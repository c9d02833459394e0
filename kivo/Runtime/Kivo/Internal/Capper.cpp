#include "kivo/Runtime/Kivo/Internal/Capper.h"

#include "kivo/Runtime/Kivo/Internal/RealTime.h"

#include <algorithm>

namespace Kivo::Internal
{

Capper::Capper(float interval) : _interval(interval), _state(std::make_shared<State>()) {}

Capper::~Capper() = default;

void Capper::Cap()
{
    _state->capped = true;
    const unsigned generation = ++_state->generation;
    const int milliseconds = static_cast<int>(_interval * 1000.0f);
    _state->cappedUntil = RealTime::Now() + milliseconds / 1000.0;
    // A later Cap() starts its own wait; only the newest one opens the cap, so
    // an earlier wait can never cut a later interval short.
    std::weak_ptr<State> weak = _state;
    const bool timed = RealTime::After(milliseconds / 1000.0, [weak, generation] {
        if (auto state = weak.lock(); state && state->generation == generation) state->capped = false;
    });
    if (!timed) _state->capped = false; // no frame loop runs: nothing could ever open it

}

double Capper::Remaining() const
{
    if (!_state->capped) return 0.0;
    // Still capped until its timer has run, which is at the latest in the coming frame.
    return std::max(0.001, _state->cappedUntil - RealTime::Now());
}

} // namespace Kivo::Internal
