// How the world lets the player pick up a world item of a kind: by walking
// near it, or by clicking it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace World
{

enum class PickingMode : std::int32_t
{
    PickOnApproach = 0,
    PickOnClick = 1,
};

inline constexpr std::array<std::pair<std::string_view, PickingMode>, 2> PickingModeNames{{
    {"PickOnApproach", PickingMode::PickOnApproach},
    {"PickOnClick", PickingMode::PickOnClick},
}};

// The enumeration name, or the decimal number for a value that names nothing.
inline std::string ToString(PickingMode value)
{
    for (const auto& [n, v] : PickingModeNames)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace World
