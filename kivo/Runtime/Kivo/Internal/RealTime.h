// The library's clock: real (unscaled) seconds of the running host, so caps,
// delays and watchdogs keep running while the game is paused.
#pragma once

namespace Kivo::Internal
{

class RealTime
{
public:
    // Seconds of real time since the host started; 0 without a host.
    static double Now();
};

} // namespace Kivo::Internal
