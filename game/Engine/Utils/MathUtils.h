// Small numeric helpers shared by the bag code.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Engine::Utils
{

// Equal within float rounding: relative 1e-6, or a few of the smallest floats near zero.
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

// The shortest text that reads back as the same float ("20", "0.5", "-12").
inline std::string FormatNumber(float value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

} // namespace Engine::Utils
