// What kind of thing an item is: decides its stack size and which armour
// slot, if any, it fits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace World
{

enum class ItemType : std::int32_t
{
    Unknown = 0,
    Weapon = 1,
    ArmorHelmet = 2,
    ArmorChestPlate = 3,
    ArmorLeg = 4,
    ArmorBoots = 5,
    Foods = 6,
    Glass = 7,
    Tools = 8,
    Blocks = 9,
};

inline constexpr std::array<std::pair<std::string_view, ItemType>, 10> ItemTypeNames{{
    {"Unknown", ItemType::Unknown},
    {"Weapon", ItemType::Weapon},
    {"ArmorHelmet", ItemType::ArmorHelmet},
    {"ArmorChestPlate", ItemType::ArmorChestPlate},
    {"ArmorLeg", ItemType::ArmorLeg},
    {"ArmorBoots", ItemType::ArmorBoots},
    {"Foods", ItemType::Foods},
    {"Glass", ItemType::Glass},
    {"Tools", ItemType::Tools},
    {"Blocks", ItemType::Blocks},
}};

// The enumeration name, or the decimal number for a value that names nothing.
inline std::string ToString(ItemType value)
{
    for (const auto& [n, v] : ItemTypeNames)
        if (v == value) return std::string(n);
    return std::to_string(static_cast<std::int32_t>(value));
}

// The four armour types (helmet, chest plate, leggings, boots).
inline bool IsArmorType(ItemType type)
{
    return type >= ItemType::ArmorHelmet && type <= ItemType::ArmorBoots;
}

} // namespace World
