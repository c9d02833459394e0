// The station of a recipe: the 3 by 3 table, the 2 by 2 grid of the bag
// screen, the furnace, or none (quick crafting only).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Engine::Manager
{

enum class CraftTag : std::int32_t
{
    Craft9 = 0,
    Craft4 = 1,
    Furnace = 2,
    None = 3,
};

inline constexpr std::array<std::pair<std::string_view, CraftTag>, 4> CraftTagNames{{
    {"Craft9", CraftTag::Craft9},
    {"Craft4", CraftTag::Craft4},
    {"Furnace", CraftTag::Furnace},
    {"None", CraftTag::None},
}};

// The enumeration name, or the decimal number for a value that names nothing.
inline std::string ToString(CraftTag value)
{
    for (const auto& [n, v] : CraftTagNames)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace Engine::Manager
