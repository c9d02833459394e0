// How an item is placed and how it is thrown into the world: a Voxel item as
// a flying voxel of its voxel type, a Torch or General item as a world item
// object; a Model item is never thrown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace World
{

enum class ItemCategory : std::int32_t
{
    Voxel = 0,
    Torch = 1,
    Model = 2,
    General = 10,
};

inline constexpr std::array<std::pair<std::string_view, ItemCategory>, 4> ItemCategoryNames{{
    {"Voxel", ItemCategory::Voxel},
    {"Torch", ItemCategory::Torch},
    {"Model", ItemCategory::Model},
    {"General", ItemCategory::General},
}};

// The enumeration name, or the decimal number for a value that names nothing.
inline std::string ToString(ItemCategory value)
{
    for (const auto& [n, v] : ItemCategoryNames)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::int32_t>(value));
}

} // namespace World
