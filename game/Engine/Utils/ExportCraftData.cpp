/*
 * Holds the recipe table as code and writes it out as text when the component starts. InitData
 * makes one Add call per recipe, and Add turns the compact row into a full recipe at the end of
 * the list. Start passes the finished list straight to ExportData, so persistentDataPath must be
 * set before then.
 */
#include "game/Engine/Utils/ExportCraftData.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <initializer_list>
#include <utility>

namespace Engine::Utils
{
namespace
{
using Engine::Manager::AllRecipe;
using Engine::Manager::CraftTag;
using Engine::Manager::Recipe;
using World::ItemName;

// An ingredient written as (item, count), expanded to one element per unit.
using Units = std::initializer_list<std::pair<ItemName, int>>;

// Appends one recipe, repeating each ingredient as often as its count says. {{stick, 2},
// {acacia_planks, 4}} becomes six elements, two sticks and then four planks; a count of 0 would
// add nothing.
void Add(AllRecipe& list, ItemName result, CraftTag station, int makes, Units units)
{
    Recipe r;
    r.craftTag = station;
    r.quantity = makes;
    r.result = result;
    for (const auto& [item, count] : units)
        for (int i = 0; i < count; ++i)
            r.itemNames.push_back(item);
    list.allRecipes.push_back(std::move(r));
}
} // namespace

// The order of the rows is the order of the recipes in the list, so moving a row changes the
// exported text.
AllRecipe ExportCraftData::InitData()
{
    using enum ItemName;
    constexpr auto C4 = CraftTag::Craft4;
    constexpr auto C9 = CraftTag::Craft9;
    constexpr auto F = CraftTag::Furnace;
    AllRecipe l;
    // A row reads: result, station, pieces made, ingredients. Here four units of TagPlanks make
    // one table.
    Add(l, crafting_table, C4, 1, {{TagPlanks, 4}});
    Add(l, furnace, C9, 1, {{cobblestone, 8}});
    Add(l, chest, C9, 1, {{TagPlanks, 8}});

    // One log makes four planks of its own wood. A door recipe's six planks therefore take two
    // logs and leave two planks over.
    Add(l, acacia_planks, C4, 4, {{acacia_log, 1}});
    Add(l, birch_planks, C4, 4, {{birch_log, 1}});
    Add(l, dark_planks, C4, 4, {{dark_log, 1}});
    Add(l, jungle_planks, C4, 4, {{jungle_log, 1}});
    Add(l, oak_planks, C4, 4, {{oak_log, 1}});
    Add(l, spruce_planks, C4, 4, {{spruce_log, 1}});

    // Fences, gates and doors name the planks of their own wood, where the chest and the table
    // accept TagPlanks.
    Add(l, acacia_fence, C9, 3, {{stick, 2}, {acacia_planks, 4}});
    Add(l, birch_fence, C9, 3, {{stick, 2}, {birch_planks, 4}});
    Add(l, dark_fence, C9, 3, {{stick, 2}, {dark_planks, 4}});
    Add(l, jungle_fence, C9, 3, {{stick, 2}, {jungle_planks, 4}});
    Add(l, oak_fence, C9, 3, {{stick, 2}, {oak_planks, 4}});
    Add(l, spruce_fence, C9, 3, {{stick, 2}, {spruce_planks, 4}});

    // A gate reverses the fence's counts, four sticks to two planks, and makes one piece instead
    // of three.
    Add(l, acacia_fence_gate, C9, 1, {{stick, 4}, {acacia_planks, 2}});
    Add(l, birch_fence_gate, C9, 1, {{stick, 4}, {birch_planks, 2}});
    Add(l, dark_fence_gate, C9, 1, {{stick, 4}, {dark_planks, 2}});
    Add(l, jungle_fence_gate, C9, 1, {{stick, 4}, {jungle_planks, 2}});
    Add(l, oak_fence_gate, C9, 1, {{stick, 4}, {oak_planks, 2}});
    Add(l, spruce_fence_gate, C9, 1, {{stick, 4}, {spruce_planks, 2}});

    Add(l, acacia_door, C9, 3, {{acacia_planks, 6}});
    Add(l, birch_door, C9, 3, {{birch_planks, 6}});
    Add(l, dark_door, C9, 3, {{dark_planks, 6}});
    Add(l, jungle_door, C9, 3, {{jungle_planks, 6}});
    Add(l, oak_door, C9, 3, {{oak_planks, 6}});
    Add(l, spruce_door, C9, 3, {{spruce_planks, 6}});

    // Furnace rows list their fuel as an ordinary ingredient, one unit per smelt. Its place
    // varies, second for glass and first for the ingots, so a reader of itemNames cannot find it
    // by position.
    Add(l, glass, F, 1, {{sand, 1}, {TagFuel, 1}});
    Add(l, iron_ingot, F, 1, {{TagFuel, 1}, {iron_ore, 1}});
    Add(l, gold_ingot, F, 1, {{TagFuel, 1}, {gold_ore, 1}});
    Add(l, diamond, F, 1, {{TagFuel, 1}, {diamond_ore, 1}});
    Add(l, coal, F, 1, {{TagFuel, 1}, {coal_ore, 1}});

    Add(l, arrow, C9, 4, {{Feather, 1}, {Flint, 1}, {stick, 1}});
    Add(l, torch, C4, 4, {{stick, 1}, {coal, 1}});
    // Two planks make four sticks, so one log, as four planks, is worth eight.
    Add(l, stick, C4, 4, {{TagPlanks, 2}});
    Add(l, wooden_sword, C9, 1, {{stick, 1}, {TagPlanks, 2}});
    Add(l, wooden_pickaxe, C9, 1, {{stick, 2}, {TagPlanks, 3}});
    Add(l, fishing_rod, C9, 1, {{stick, 3}, {String, 2}});
    Add(l, bow, C9, 1, {{stick, 3}, {String, 3}});
    Add(l, stone_sword, C9, 1, {{TagStone, 2}, {stick, 1}});
    Add(l, stone_pickaxe, C9, 1, {{TagStone, 3}, {stick, 2}});

    // The armour and tool counts are the same for iron, gold and diamond: a full set takes 5 + 8 +
    // 7 + 4 = 24 units, a sword two and a pickaxe three, plus sticks. A change to one material's
    // rows breaks that match.
    Add(l, iron_helmet, C9, 1, {{iron_ingot, 5}});
    Add(l, iron_chestplate, C9, 1, {{iron_ingot, 8}});
    Add(l, iron_leggings, C9, 1, {{iron_ingot, 7}});
    Add(l, iron_boots, C9, 1, {{iron_ingot, 4}});
    Add(l, iron_sword, C9, 1, {{iron_ingot, 2}, {stick, 1}});
    Add(l, iron_pickaxe, C9, 1, {{iron_ingot, 3}, {stick, 2}});

    Add(l, golden_helmet, C9, 1, {{gold_ingot, 5}});
    Add(l, golden_chestplate, C9, 1, {{gold_ingot, 8}});
    Add(l, golden_leggings, C9, 1, {{gold_ingot, 7}});
    Add(l, golden_boots, C9, 1, {{gold_ingot, 4}});
    Add(l, golden_sword, C9, 1, {{gold_ingot, 2}, {stick, 1}});
    Add(l, golden_pickaxe, C9, 1, {{gold_ingot, 3}, {stick, 2}});

    Add(l, diamond_helmet, C9, 1, {{diamond, 5}});
    Add(l, diamond_chestplate, C9, 1, {{diamond, 8}});
    Add(l, diamond_leggings, C9, 1, {{diamond, 7}});
    Add(l, diamond_boots, C9, 1, {{diamond, 4}});
    Add(l, diamond_sword, C9, 1, {{diamond, 2}, {stick, 1}});
    Add(l, diamond_pickaxe, C9, 1, {{diamond, 3}, {stick, 2}});

    // Made at Craft4 without fuel, unlike the other cooked foods, which are furnace rows.
    Add(l, cooked_bread, C4, 1, {{wheat, 3}});
    Add(l, cooked_cod, F, 1, {{raw_cod, 1}, {TagFuel, 1}});
    Add(l, cooked_chicken, F, 1, {{raw_chicken, 1}, {TagFuel, 1}});
    Add(l, cooked_porkchop, F, 1, {{raw_porkchop, 1}, {TagFuel, 1}});
    return l;
}

void ExportCraftData::Start()
{
    // The result is not used here, so a failed write shows only in the log.
    ExportData(InitData());
}

bool ExportCraftData::ExportData(const AllRecipe& list) const
{
    // Made absolute so that the log names the full location; a relative folder is resolved against
    // the process's current directory.
    const std::filesystem::path file = std::filesystem::absolute(persistentDataPath / "data.json");
    if (!Stage::WriteFileAtomic(file, list.ToText()))
    {
        Stage::Log::Error("mylog: could not write " + file.string());
        return false;
    }
    Stage::Log::Info("mylog: file saved at " + file.string());
    return true;
}

} // namespace Engine::Utils
