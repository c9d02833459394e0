/*
 * Converts item names to text and back from one constant table that pairs texts with enumerators.
 * ToString uses the numeric value as an index into the table, while ParseItemName searches the
 * texts and then falls back to reading a number. The two directions fit together: a value without
 * a row is written as a decimal number and read back as the same value. IsDefined guards the
 * indexing, and ItemNames hands the same table to other code.
 */
#include "game/World/ItemName.h"

#include <array>
#include <charconv>

namespace World
{
namespace
{
// A row's position must equal its enumerator's numeric value, because ToString indexes by it and
// ignores the second member; a row inserted in the middle would shift the names after it. The size
// is written out: extra rows fail to compile, but missing ones would become trailing rows with an
// empty text and value 0.
constexpr std::array<std::pair<std::string_view, ItemName>, 138> kNames{{
    {"unknown", ItemName::unknown},
    {"grass_block", ItemName::grass_block},
    {"dirt_block", ItemName::dirt_block},
    {"cobblestone", ItemName::cobblestone},
    {"stone", ItemName::stone},
    {"sand", ItemName::sand},
    {"gravel", ItemName::gravel},
    {"coal_ore", ItemName::coal_ore},
    {"iron_ore", ItemName::iron_ore},
    {"diamond_ore", ItemName::diamond_ore},
    {"gold_ore", ItemName::gold_ore},
    {"lavar", ItemName::lavar},
    {"water", ItemName::water},
    {"oak_log", ItemName::oak_log},
    {"oak_leaves", ItemName::oak_leaves},
    {"spruce_log", ItemName::spruce_log},
    {"spruce_leaves", ItemName::spruce_leaves},
    {"birch_log", ItemName::birch_log},
    {"birch_leaves", ItemName::birch_leaves},
    {"jungle_log", ItemName::jungle_log},
    {"jungle_leaves", ItemName::jungle_leaves},
    {"acacia_log", ItemName::acacia_log},
    {"acacia_leaves", ItemName::acacia_leaves},
    {"dark_log", ItemName::dark_log},
    {"dark_leaves", ItemName::dark_leaves},
    {"crafting_table", ItemName::crafting_table},
    {"furnace", ItemName::furnace},
    {"chest", ItemName::chest},
    {"oak_planks", ItemName::oak_planks},
    {"spruce_planks", ItemName::spruce_planks},
    {"birch_planks", ItemName::birch_planks},
    {"jungle_planks", ItemName::jungle_planks},
    {"acacia_planks", ItemName::acacia_planks},
    {"dark_planks", ItemName::dark_planks},
    {"oak_fence", ItemName::oak_fence},
    {"spruce_fence", ItemName::spruce_fence},
    {"birch_fence", ItemName::birch_fence},
    {"jungle_fence", ItemName::jungle_fence},
    {"acacia_fence", ItemName::acacia_fence},
    {"dark_fence", ItemName::dark_fence},
    {"oak_fence_gate", ItemName::oak_fence_gate},
    {"spruce_fence_gate", ItemName::spruce_fence_gate},
    {"birch_fence_gate", ItemName::birch_fence_gate},
    {"jungle_fence_gate", ItemName::jungle_fence_gate},
    {"acacia_fence_gate", ItemName::acacia_fence_gate},
    {"dark_fence_gate", ItemName::dark_fence_gate},
    {"oak_door", ItemName::oak_door},
    {"spruce_door", ItemName::spruce_door},
    {"birch_door", ItemName::birch_door},
    {"jungle_door", ItemName::jungle_door},
    {"acacia_door", ItemName::acacia_door},
    {"dark_door", ItemName::dark_door},
    {"glass", ItemName::glass},
    {"iron_ingot", ItemName::iron_ingot},
    {"gold_ingot", ItemName::gold_ingot},
    {"diamond", ItemName::diamond},
    {"coal", ItemName::coal},
    {"arrow", ItemName::arrow},
    {"egg", ItemName::egg},
    {"torch", ItemName::torch},
    {"stick", ItemName::stick},
    {"fishing_rod", ItemName::fishing_rod},
    {"bow", ItemName::bow},
    {"stone_sword", ItemName::stone_sword},
    {"stone_pickaxe", ItemName::stone_pickaxe},
    {"iron_helmet", ItemName::iron_helmet},
    {"iron_chestplate", ItemName::iron_chestplate},
    {"iron_leggings", ItemName::iron_leggings},
    {"iron_boots", ItemName::iron_boots},
    {"iron_sword", ItemName::iron_sword},
    {"golden_helmet", ItemName::golden_helmet},
    {"golden_chestplate", ItemName::golden_chestplate},
    {"golden_leggings", ItemName::golden_leggings},
    {"golden_boots", ItemName::golden_boots},
    {"golden_sword", ItemName::golden_sword},
    {"diamond_helmet", ItemName::diamond_helmet},
    {"diamond_chestplate", ItemName::diamond_chestplate},
    {"diamond_leggings", ItemName::diamond_leggings},
    {"diamond_boots", ItemName::diamond_boots},
    {"diamond_sword", ItemName::diamond_sword},
    {"wheat_seed", ItemName::wheat_seed},
    {"wheat", ItemName::wheat},
    {"grass", ItemName::grass},
    {"sapling", ItemName::sapling},
    {"apple", ItemName::apple},
    {"cooked_bread", ItemName::cooked_bread},
    {"raw_cod", ItemName::raw_cod},
    {"cooked_cod", ItemName::cooked_cod},
    {"raw_chicken", ItemName::raw_chicken},
    {"cooked_chicken", ItemName::cooked_chicken},
    {"raw_porkchop", ItemName::raw_porkchop},
    {"cooked_porkchop", ItemName::cooked_porkchop},
    {"Cod", ItemName::Cod},
    {"Chicken", ItemName::Chicken},
    {"Sheep", ItemName::Sheep},
    {"Pig", ItemName::Pig},
    {"Cow", ItemName::Cow},
    {"Zombie", ItemName::Zombie},
    {"Skeleton", ItemName::Skeleton},
    {"FishingHook", ItemName::FishingHook},
    {"LittleChicken", ItemName::LittleChicken},
    {"LittlePig", ItemName::LittlePig},
    {"oak_sapling", ItemName::oak_sapling},
    {"spruce_sapling", ItemName::spruce_sapling},
    {"birch_sapling", ItemName::birch_sapling},
    {"jungle_sapling", ItemName::jungle_sapling},
    {"acacia_sapling", ItemName::acacia_sapling},
    {"dark_sapling", ItemName::dark_sapling},
    {"TagBlock", ItemName::TagBlock},
    {"TagOre", ItemName::TagOre},
    {"TagLog", ItemName::TagLog},
    {"TagLeaves", ItemName::TagLeaves},
    {"TagSapling", ItemName::TagSapling},
    {"TagCraft", ItemName::TagCraft},
    {"TagChest", ItemName::TagChest},
    {"TagPlanks", ItemName::TagPlanks},
    {"TagFence", ItemName::TagFence},
    {"TagGate", ItemName::TagGate},
    {"TagDoor", ItemName::TagDoor},
    {"TagFuel", ItemName::TagFuel},
    {"TagStone", ItemName::TagStone},
    {"TagProvide1", ItemName::TagProvide1},
    {"TagProvide2", ItemName::TagProvide2},
    {"TagProvide3", ItemName::TagProvide3},
    {"TagProvide4", ItemName::TagProvide4},
    {"TagProvide5", ItemName::TagProvide5},
    {"TagProvide6", ItemName::TagProvide6},
    {"TagProvide7", ItemName::TagProvide7},
    {"TagProvide8", ItemName::TagProvide8},
    {"TagProvide9", ItemName::TagProvide9},
    {"Feather", ItemName::Feather},
    {"Flint", ItemName::Flint},
    {"String", ItemName::String},
    {"golden_pickaxe", ItemName::golden_pickaxe},
    {"diamond_pickaxe", ItemName::diamond_pickaxe},
    {"iron_pickaxe", ItemName::iron_pickaxe},
    {"wooden_sword", ItemName::wooden_sword},
    {"wooden_pickaxe", ItemName::wooden_pickaxe},
}};
} // namespace

// The span views the static table, so it copies nothing and stays valid for the whole run.
std::span<const std::pair<std::string_view, ItemName>> ItemNames()
{
    return kNames;
}

// Tests whether the value is a row index of the table: 0 to 137 pass, -1 and 138 do not.
bool IsDefined(ItemName name)
{
    const auto v = static_cast<std::int32_t>(name);
    return v >= 0 && v < static_cast<std::int32_t>(kNames.size());
}

std::string ToString(ItemName name)
{
    // The check must come before the index, since the array access itself tests no bounds. Value 3
    // gives "cobblestone".
    if (IsDefined(name)) return std::string(kNames[static_cast<std::size_t>(name)].first);
    // Wheat stages use numbers from 1000 up as ItemName values; 1000 has no row and becomes
    // "1000".
    return std::to_string(static_cast<std::int32_t>(name));
}

// Accepts a text of the table, matched exactly and with case, or a decimal number that fills the
// whole string. "Cod" is found, "cod" gives no value.
std::optional<ItemName> ParseItemName(std::string_view text)
{
    for (const auto& [n, value] : kNames)
        if (n == text) return value;
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // "12abc" stops at the "a", so end falls short of the text's end; "99999999999" does not fit
    // 32 bits and sets ec. Both are refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The number is not checked with IsDefined, so "5000" yields a value without a row; a caller
    // that needs a real item must still look up its definition.
    return static_cast<ItemName>(number);
}

// Tags are recognised by their text, not by a range of numbers, so a new row whose text contains
// "Tag" anywhere counts as one.
bool IsTag(ItemName name)
{
    return IsDefined(name) && ToString(name).find("Tag") != std::string::npos;
}

} // namespace World
