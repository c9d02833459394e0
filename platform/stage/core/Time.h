// The time values of the current frame, owned by the host and read by game code.
#pragma once

#include <cstdint>

namespace Stage
{

struct Time
{
    static constexpr double FixedDeltaTime = 0.02;
    static constexpr double MaximumDeltaTime = 1.0 / 3.0;

    double time = 0;              // game time since start (scaled)
    double deltaTime = 0;         // game time of this frame (or of this fixed step inside one)
    double unscaledTime = 0;      // real time since start
    double unscaledDeltaTime = 0; // real time of this frame
    double fixedTime = 0;         // game time of the last fixed step
    double timeScale = 1;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace Stage
