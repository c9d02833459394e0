// One catalogue entry: what a carried, placed, eaten or summoned thing is.
// The voxel layer keeps the game's vocabularies (item names, types, stations,
// categories, picking modes) as plain numbers; the game reads them through
// its own typed views. Voxel types are named here and resolved to the world's
// definitions once the world has loaded its voxel table. Read-only at run
// time, except the property list, which has its own setter.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Voxel
{

struct VoxelDefinition;

struct ItemProperty
{
    std::string name;
    std::string value;
};

struct ItemDefinition
{
    std::string title;
    std::int32_t itemName = 0;
    std::int32_t itemType = 0;
    std::int32_t craftTag = 0;
    std::int32_t category = 0;
    int quantity = 0;
    // Starting durability of a slot that receives this item.
    int durability = 0;
    // Damage of one hit on a block with this item in hand (values below 2 count as 1).
    int blockDamage = 0;
    // Damage tiers against creatures: normal, strong, critical.
    std::vector<float> damage;
    // The voxel placed for a block item and thrown for a voxel item: by name, then resolved.
    std::string voxelTypeName;
    const VoxelDefinition* voxelType = nullptr;
    std::string model;
    std::string icon;
    std::uint32_t color = 0xFFFFFFFFu; // RGBA, red in the highest byte
    std::string prefab;
    std::string prefabFirst;
    std::string prefabThird;
    std::string prefabBranch;
    std::string prefabPicker;
    std::string useSound;
    bool canBePicked = true;
    bool canBeAte = false;
    bool IsBlockItem = false;
    bool IsFence = false;
    bool IsDoor = false;
    bool IsSapling = false;
    std::string SaplingVoxelName;
    const VoxelDefinition* SaplingVoxel = nullptr;
    std::string SaplingPrefab;
    std::int32_t pickMode = 0;
    std::string pickupSound;
    std::vector<ItemProperty> properties;
    std::uint8_t lightIntensity = 0;

    // The named value converted to T (int, float, bool or string), or defaultValue when the
    // property is absent or its text does not convert. Names compare ignoring case.
    template <class T> T GetPropertyValue(std::string_view name, T defaultValue) const
    {
        const ItemProperty* p = FindProperty(name);
        if (p == nullptr) return defaultValue;
        return Convert<T>(p->value, defaultValue);
    }

    // Overwrites the first property of that name (ignoring case) or appends a new one.
    void SetPropertyValue(std::string_view name, std::string value)
    {
        for (auto& p : properties)
            if (SameName(p.name, name))
            {
                p.value = std::move(value);
                return;
            }
        properties.push_back({std::string(name), std::move(value)});
    }

    const ItemProperty* FindProperty(std::string_view name) const
    {
        for (const auto& p : properties)
            if (SameName(p.name, name)) return &p;
        return nullptr;
    }

private:
    static bool SameName(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                                  [](char x, char y) {
                                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                                             std::tolower(static_cast<unsigned char>(y));
                                                  });
    }

    template <class T> static T Convert(std::string_view text, T defaultValue)
    {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        if constexpr (std::is_same_v<T, std::string>)
        {
            return std::string(text);
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            if (SameName(text, "true") || text == "1") return true;
            if (SameName(text, "false") || text == "0") return false;
            return defaultValue;
        }
        else
        {
            static_assert(std::is_arithmetic_v<T>, "properties convert to numbers, bool or string");
            T value{};
            if (!text.empty() && text.front() == '+') text.remove_prefix(1);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size()) return defaultValue;
            return value;
        }
    }
};

} // namespace Voxel
