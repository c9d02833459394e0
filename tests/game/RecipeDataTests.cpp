// The packaged recipe list and the developer export must both be the game's
// table, recipe for recipe and in order. The table is written out again here,
// independently, in a compact form: "result station makes: ingredient*count ...".
#include "game/Engine/Manager/Data/AllRecipe.h"
#include "game/Engine/Utils/ExportCraftData.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace
{
using Engine::Manager::AllRecipe;
using Engine::Manager::CraftTag;
using Engine::Manager::Recipe;
using World::ItemName;

// Each line is read by Expected, which splits on spaces, so the result, station and count must
// stay the first three words. Ingredient order matters too: lists are compared entry by entry, so
// "sand TagFuel" and "TagFuel sand" are different recipes.
const char* const kTable[] = {
    "crafting_table Craft4 1: TagPlanks*4",
    "furnace Craft9 1: cobblestone*8",
    "chest Craft9 1: TagPlanks*8",
    "acacia_planks Craft4 4: acacia_log",
    "birch_planks Craft4 4: birch_log",
    "dark_planks Craft4 4: dark_log",
    "jungle_planks Craft4 4: jungle_log",
    "oak_planks Craft4 4: oak_log",
    "spruce_planks Craft4 4: spruce_log",
    "acacia_fence Craft9 3: stick*2 acacia_planks*4",
    "birch_fence Craft9 3: stick*2 birch_planks*4",
    "dark_fence Craft9 3: stick*2 dark_planks*4",
    "jungle_fence Craft9 3: stick*2 jungle_planks*4",
    "oak_fence Craft9 3: stick*2 oak_planks*4",
    "spruce_fence Craft9 3: stick*2 spruce_planks*4",
    "acacia_fence_gate Craft9 1: stick*4 acacia_planks*2",
    "birch_fence_gate Craft9 1: stick*4 birch_planks*2",
    "dark_fence_gate Craft9 1: stick*4 dark_planks*2",
    "jungle_fence_gate Craft9 1: stick*4 jungle_planks*2",
    "oak_fence_gate Craft9 1: stick*4 oak_planks*2",
    "spruce_fence_gate Craft9 1: stick*4 spruce_planks*2",
    "acacia_door Craft9 3: acacia_planks*6",
    "birch_door Craft9 3: birch_planks*6",
    "dark_door Craft9 3: dark_planks*6",
    "jungle_door Craft9 3: jungle_planks*6",
    "oak_door Craft9 3: oak_planks*6",
    "spruce_door Craft9 3: spruce_planks*6",
    "glass Furnace 1: sand TagFuel",
    "iron_ingot Furnace 1: TagFuel iron_ore",
    "gold_ingot Furnace 1: TagFuel gold_ore",
    "diamond Furnace 1: TagFuel diamond_ore",
    "coal Furnace 1: TagFuel coal_ore",
    "arrow Craft9 4: Feather Flint stick",
    "torch Craft4 4: stick coal",
    "stick Craft4 4: TagPlanks*2",
    "wooden_sword Craft9 1: stick TagPlanks*2",
    "wooden_pickaxe Craft9 1: stick*2 TagPlanks*3",
    "fishing_rod Craft9 1: stick*3 String*2",
    "bow Craft9 1: stick*3 String*3",
    "stone_sword Craft9 1: TagStone*2 stick",
    "stone_pickaxe Craft9 1: TagStone*3 stick*2",
    "iron_helmet Craft9 1: iron_ingot*5",
    "iron_chestplate Craft9 1: iron_ingot*8",
    "iron_leggings Craft9 1: iron_ingot*7",
    "iron_boots Craft9 1: iron_ingot*4",
    "iron_sword Craft9 1: iron_ingot*2 stick",
    "iron_pickaxe Craft9 1: iron_ingot*3 stick*2",
    "golden_helmet Craft9 1: gold_ingot*5",
    "golden_chestplate Craft9 1: gold_ingot*8",
    "golden_leggings Craft9 1: gold_ingot*7",
    "golden_boots Craft9 1: gold_ingot*4",
    "golden_sword Craft9 1: gold_ingot*2 stick",
    "golden_pickaxe Craft9 1: gold_ingot*3 stick*2",
    "diamond_helmet Craft9 1: diamond*5",
    "diamond_chestplate Craft9 1: diamond*8",
    "diamond_leggings Craft9 1: diamond*7",
    "diamond_boots Craft9 1: diamond*4",
    "diamond_sword Craft9 1: diamond*2 stick",
    "diamond_pickaxe Craft9 1: diamond*3 stick*2",
    "cooked_bread Craft4 1: wheat*3",
    "cooked_cod Furnace 1: raw_cod TagFuel",
    "cooked_chicken Furnace 1: raw_chicken TagFuel",
    "cooked_porkchop Furnace 1: raw_porkchop TagFuel",
};

// Turns a table word into its item. A misspelt word fails the test with that word in the message,
// but the failure is not fatal, so the remaining lines are still compared.
ItemName Name(const std::string& text)
{
    const auto name = World::ParseItemName(text);
    EXPECT_TRUE(name && World::IsDefined(*name)) << text;
    // The fallback only serves text that did not parse; it keeps the dereference of an empty
    // optional out of this path.
    return name.value_or(ItemName::unknown);
}

// The expected recipe of one table line, as numbers (the form that is stored).
std::vector<int> Expected(const std::string& line)
{
    std::istringstream in(line);
    // The third word keeps its colon, as in "4:"; std::stoi below stops at the colon and gives 4.
    std::string result, station, makes;
    in >> result >> station >> makes;
    // The lookup uses at(), so an unlisted station throws instead of quietly becoming some default
    // tag.
    const std::map<std::string, CraftTag> stations{
        {"Craft4", CraftTag::Craft4}, {"Craft9", CraftTag::Craft9}, {"Furnace", CraftTag::Furnace}};
    // The three leading numbers are station, count made and result, in the same order as in Flat.
    // "torch Craft4 4: stick coal" becomes Craft4, 4, torch, stick, coal.
    std::vector<int> out{static_cast<int>(stations.at(station)), std::stoi(makes),
                         static_cast<int>(Name(result))};
    for (std::string unit; in >> unit;)
    {
        const auto star = unit.find('*');
        // An ingredient without a star counts once; "TagPlanks*4" gives 4. With no star, substr(0,
        // npos) below still yields the whole word.
        const int count = star == std::string::npos ? 1 : std::stoi(unit.substr(star + 1));
        // A recipe holds one entry per unit, not a count, so "TagPlanks*8" adds the same item
        // eight times.
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<int>(Name(unit.substr(0, star))));
    }
    return out;
}

// Lays a loaded recipe out exactly as Expected does, so one vector comparison covers station,
// count, result and ingredients. A field added to one must be added to the other.
std::vector<int> Flat(const Recipe& r)
{
    std::vector<int> out{static_cast<int>(r.craftTag), r.quantity, static_cast<int>(r.result)};
    for (auto n : r.itemNames)
        out.push_back(static_cast<int>(n));
    return out;
}

void ExpectTable(const AllRecipe& list, const char* source)
{
    // The sizes must agree before the loop uses one index for both lists; a mismatch ends this
    // helper here.
    ASSERT_EQ(list.allRecipes.size(), std::size(kTable)) << source;
    // Recipes are numbered from 1 in the message, so "recipe 3" is the chest line.
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        EXPECT_EQ(Flat(list.allRecipes[i]), Expected(kTable[i])) << source << " recipe " << i + 1;
}

TEST(RecipeData, PackagedTextHoldsTheTableInOrder)
{
    const auto text = Stage::Resources::LoadText("Data/RecipeData");
    ASSERT_TRUE(text);
    const auto list = AllRecipe::FromText(*text, "Data/RecipeData");
    ASSERT_TRUE(list);
    ExpectTable(*list, "packaged");
    // These checks name items directly, without going through the compact form, so they also guard
    // against a mistake in reading the table. The third recipe is the chest, with eight planks
    // entries.
    EXPECT_EQ(list->allRecipes.front().result, ItemName::crafting_table);
    EXPECT_EQ(list->allRecipes.back().result, ItemName::cooked_porkchop);
    EXPECT_EQ(list->allRecipes[2].itemNames, std::vector<ItemName>(8, ItemName::TagPlanks));
}

// Ties the exporter's built list, the table and the packaged text together: changing a recipe
// means changing all three.
TEST(RecipeData, ExportBuildsTheTableAndWritesThePackagedText)
{
    const AllRecipe built = Engine::Utils::ExportCraftData::InitData();
    ExpectTable(built, "export");

    // The run's seed and the address of a local go into the name to make it unlikely that two runs
    // share a folder.
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("voxmire_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<std::uintptr_t>(&built)));
    std::filesystem::create_directories(folder);
    Engine::Utils::ExportCraftData exporter;
    exporter.persistentDataPath = folder;
    // The capture has to exist before the export, or the saved message would not be counted.
    Stage::LogCapture log;
    ASSERT_TRUE(exporter.ExportData(built));
    EXPECT_EQ(log.Count("mylog: file saved at " + (folder / "data.json").string()), 1u);

    const auto written = Stage::ReadFile(folder / "data.json");
    const auto packaged = Stage::Resources::LoadText("Data/RecipeData");
    ASSERT_TRUE(written && packaged);
    // Compares the text itself, so different spacing or key order fails even when the recipes are
    // equal.
    EXPECT_EQ(*written, *packaged);
    std::filesystem::remove_all(folder);
}

TEST(RecipeData, TextThatIsNotARecipeListIsRefused)
{
    // The first five are empty, cut off, or of the wrong shape or type. In the last, 4294967296 is
    // 2^32, which would wrap to 0 if cut to 32 bits.
    for (const char* text :
         {"", "{\"allRecipes\":[", "[]", "{\"allRecipes\":3}", "{\"allRecipes\":[{\"craftTag\":\"x\"}]}",
          // Numbers an item number or a count cannot hold.
          "{\"allRecipes\":[{\"result\":26,\"itemNames\":[44444444444444444444444444444231,115]}]}",
          "{\"allRecipes\":[{\"quantity\":1e30,\"result\":26,\"itemNames\":[3]}]}",
          "{\"allRecipes\":[{\"result\":4294967296,\"itemNames\":[3]}]}"})
    {
        // A fresh capture for each text keeps the count at exactly one error per refusal, carrying
        // the source name passed in.
        Stage::LogCapture log;
        EXPECT_FALSE(AllRecipe::FromText(text, "bad")) << text;
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "recipes: bad"), 1u) << text;
    }
}

} // namespace
