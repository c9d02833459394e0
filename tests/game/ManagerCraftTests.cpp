// Matching a crafting bag against the recipe list, the station's preview and
// its craft button.
#include "BagFixture.h"

#include "game/Engine/Manager/ManagerCraft.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

namespace
{
using Engine::Manager::ManagerCraft;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using World::ItemName;
using enum World::ItemName;

// Drives the crafting service with bags filled by hand. The bag's id matters as much as its
// content, because it decides which station's recipes apply.
class ManagerCraftTest : public BagTest
{
protected:
    ManagerCraft& Craft() { return *ServiceLocator::GetService<ManagerCraft>(); }
    // One unit per grid slot, from slot 0 (unknown leaves a slot empty).
    void Lay(const std::string& bag, std::initializer_list<ItemName> units)
    {
        // Emptying the whole bag also clears the result slot, so nothing from an earlier row or
        // preview is left beside the new units.
        Bag(bag).DeleteAllItems();
        int i = 0;
        for (auto unit : units)
        {
            // The index rises for unknown as well. {unknown, unknown, birch_log} therefore puts
            // the log in slot 2 and leaves slots 0 and 1 empty.
            if (unit != unknown) Put(bag, i, unit, 1);
            ++i;
        }
    }
};

// Each row is laid into its bag and matched by content and bag id. Place in the grid does not
// matter: a log gives planks from slot 0 as well as from slot 2. Some recipes accept a mixed
// family, as the sword does with stone and cobblestone, while others want the exact item: one
// stone among the eight cobblestones makes no furnace, and one birch plank among the oak makes no
// fence.
TEST_F(ManagerCraftTest, GridsMatchByStationScoreAndSet)
{
    const struct
    {
        const char* bag;
        // An initializer_list does not own its units. These stay valid because they are written
        // directly in the declaration of cases and live as long as it does; copying a row
        // somewhere that outlives the table would leave the copy dangling.
        std::initializer_list<ItemName> units;
        ItemName result; // unknown: nothing matches
        int makes;
    } cases[] = {
        {"craft4", {oak_log}, oak_planks, 4},
        {"craft4", {unknown, unknown, birch_log}, birch_planks, 4},
        {"craft4", {birch_planks, birch_planks}, stick, 4},
        {"craft4", {oak_planks, unknown, birch_planks}, stick, 4},
        {"craft4", {oak_planks, spruce_planks, dark_planks, jungle_planks}, crafting_table, 1},
        {"craft4", {stick, coal}, torch, 4},
        {"craft4", {wheat, wheat, wheat}, cooked_bread, 1},
        {"craft4", {wheat, wheat}, unknown, 0},
        {"craft4", {oak_log, oak_log}, unknown, 0},
        {"craft4", {oak_log, iron_ore}, unknown, 0}, // a log in a grid is no fuel
        {"Furnace", {sand, oak_planks}, glass, 1},
        {"Furnace", {coal, sand}, glass, 1},
        {"Furnace", {sand}, unknown, 0},
        {"Furnace", {raw_cod, oak_log}, cooked_cod, 1}, // a log at the furnace is fuel
        {"Furnace", {iron_ore, acacia_planks}, iron_ingot, 1},
        {"Furnace", {oak_log}, unknown, 0},         // no planks from the furnace
        {"craft9", {raw_cod, oak_log}, unknown, 0}, // fuel only arises at the furnace
        {"craft9", {sand, coal}, unknown, 0},
        {"craft9", {oak_log}, oak_planks, 4}, // the table takes the grid's recipes
        {"craft9", {stone, stone, stick}, stone_sword, 1},
        {"craft9", {cobblestone, stone, stick}, stone_sword, 1},
        {"craft9", {stick, stone, stick, cobblestone, cobblestone}, stone_pickaxe, 1},
        {"craft9",
         {cobblestone, cobblestone, cobblestone, cobblestone, unknown, cobblestone, cobblestone, cobblestone,
          cobblestone},
         furnace,
         1},
        {"craft9",
         {cobblestone, cobblestone, cobblestone, stone, unknown, cobblestone, cobblestone, cobblestone,
          cobblestone},
         unknown,
         0},
        {"craft9", {stick, oak_planks, birch_planks}, wooden_sword, 1},
        {"craft9", {Feather, stick, Flint}, arrow, 4},
        {"craft9", {stick, stick, oak_planks, oak_planks, oak_planks, oak_planks}, oak_fence, 3},
        {"craft9", {stick, stick, oak_planks, oak_planks, birch_planks, oak_planks}, unknown, 0},
    };
    for (const auto& c : cases)
    {
        Lay(c.bag, c.units);
        // All rows share the same checks, so the trace names the failing one, for example "craft4
        // oak_log oak_log".
        std::string trace = c.bag;
        for (auto u : c.units)
            trace.append(" ").append(ToString(u));
        SCOPED_TRACE(trace);
        const auto* recipe = Craft().Craft(Bag(c.bag).Items(), c.bag);
        if (c.result == unknown)
        {
            // The streamed text is evaluated only when the check fails, which is exactly when
            // recipe is not null, so the dereference never meets a null pointer.
            EXPECT_EQ(recipe, nullptr) << ToString(recipe->result);
            continue;
        }
        // Must be an ASSERT, since the next two lines read through the pointer.
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->result, c.result);
        EXPECT_EQ(recipe->quantity, c.makes);
    }
}

// The second argument selects the furnace's reading of an item. A log is then fuel instead of a
// log, and coal becomes fuel where it otherwise stands for itself, while the stone family has the
// same tag under either reading.
TEST_F(ManagerCraftTest, TagsByStation)
{
    EXPECT_EQ(ManagerCraft::GetTagItemName(stone, false), TagStone);
    EXPECT_EQ(ManagerCraft::GetTagItemName(cobblestone, true), TagStone);
    EXPECT_EQ(ManagerCraft::GetTagItemName(oak_log, false), TagLog);
    EXPECT_EQ(ManagerCraft::GetTagItemName(oak_log, true), TagFuel);
    EXPECT_EQ(ManagerCraft::GetTagItemName(dark_planks, false), TagPlanks);
    EXPECT_EQ(ManagerCraft::GetTagItemName(coal, true), TagFuel);
    EXPECT_EQ(ManagerCraft::GetTagItemName(coal, false), coal);
    EXPECT_EQ(ManagerCraft::GetCraftTag("Furnace"), Engine::Manager::CraftTag::Furnace);
    EXPECT_EQ(ManagerCraft::GetCraftTag("craft9"), Engine::Manager::CraftTag::Craft9);
    // An id that names neither the furnace nor the table falls back to the small grid.
    EXPECT_EQ(ManagerCraft::GetCraftTag("chest3"), Engine::Manager::CraftTag::Craft4);
    // Passes although the first list has two sticks and no coal, and fails once it holds sand,
    // which the second list lacks. The check is about membership and says nothing of how often a
    // unit occurs.
    EXPECT_TRUE(ManagerCraft::CarefullyCheck({stick, stick}, {stick, coal}));
    EXPECT_FALSE(ManagerCraft::CarefullyCheck({stick, sand}, {stick, coal}));
}

TEST_F(ManagerCraftTest, PreviewShowsTheResultAndCraftingHandsItOut)
{
    Lay("craft4", {oak_log});
    EXPECT_TRUE(Craft().ShowPreview(Bag("craft4")));
    // The small grid's cells are 0 to 3, so its result goes to slot 4.
    EXPECT_SLOT(At("craft4", 4), oak_planks, 4);
    // Cleared after the preview, so the events counted below come from the pick and the button
    // alone.
    raised.clear();

    Stage::LogCapture log;
    inventory->RegisterToSwap("bag8", 0); // a pending pick is cancelled by the button
    EXPECT_TRUE(Craft().OnButtonCraftPressed(Bag("craft4")));
    EXPECT_FALSE(inventory->HaveItemSwapping());
    EXPECT_EQ(log.Count("mylog craft: item = oak_planks      so luong: 4"), 1u);
    // The whole bag is empty after the press: the log is used up and the previewed planks in slot
    // 4 are gone too. The four planks exist once, in the hot-bar.
    EXPECT_TRUE(Bag("craft4").IsEmpty());
    EXPECT_SLOT(At("bag8", 0), oak_planks, 4);
    EXPECT_GE(Count(MyEventID::UpdateInventory), 1);
    EXPECT_EQ(player.selected, -1); // the craft button delivers; it does not select
}

TEST_F(ManagerCraftTest, PreviewClearsAStaleResultAndShowsNothingWithoutAMatch)
{
    Lay("craft9", {sand});
    // Slot 9 is the result slot behind the table's nine cells. The sticks stand for a result left
    // over from an earlier grid, which the preview has to remove even when it finds no match.
    Put("craft9", 9, stick, 4);
    EXPECT_FALSE(Craft().ShowPreview(Bag("craft9")));
    EXPECT_TRUE(Bag("craft9").IsEmptySlot(9));
    // A grid with no units at all is also simply no match.
    Bag("craft9").DeleteAllItems();
    EXPECT_FALSE(Craft().ShowPreview(Bag("craft9")));
}

// Both refusals return false and differ only in their log line: the first grid is empty, the
// second holds two wheat where bread takes three. Neither press uses up a unit.
TEST_F(ManagerCraftTest, TheButtonRefusesWithItsLogLinesAndKeepsTheGrid)
{
    Stage::LogCapture log;
    EXPECT_FALSE(Craft().OnButtonCraftPressed(Bag("craft4")));
    EXPECT_EQ(log.Count("mylog craft: nguyên liệu không có."), 1u);
    Lay("craft4", {wheat, wheat});
    EXPECT_FALSE(Craft().OnButtonCraftPressed(Bag("craft4")));
    EXPECT_EQ(log.Count("mylog craft: không chế tác được."), 1u);
    EXPECT_FLOAT_EQ(Bag("craft4").GetTotalQuantity(wheat), 2);
}

TEST_F(ManagerCraftTest, AResultThatFitsNowhereIsThrownInFrontOfThePlayer)
{
    // All 24 slots hold full stacks of other items, so the sticks find neither a free slot nor a
    // stack to join.
    for (int i = 0; i < 8; ++i)
        Put("bag8", i, cobblestone, 32);
    for (int i = 0; i < 16; ++i)
        Put("bag16", i, dirt_block, 32);
    Lay("craft4", {oak_planks, oak_planks});
    ASSERT_TRUE(Craft().OnButtonCraftPressed(Bag("craft4")));
    ASSERT_EQ(player.thrown.size(), 1u);
    EXPECT_SLOT(player.thrown[0], stick, 4);
    // The thrown stack points at the catalogue's own definition of the item.
    EXPECT_EQ(player.thrown[0].item, Def(stick));
}

// The recipe still matches, but its result cannot be made without a definition. The definition is
// asked for before any unit is taken, so the log stays in the grid. Preview and button each write
// the line once, which makes two.
TEST_F(ManagerCraftTest, WithoutTheResultsDefinitionTheGridKeepsItsUnits)
{
    ServiceLocator::RemoveService<Voxel::ItemCatalogue>(&Fixtures::Catalogue());
    Lay("craft4", {oak_log});
    Stage::LogCapture log;
    EXPECT_FALSE(Craft().ShowPreview(Bag("craft4")));
    EXPECT_FALSE(Craft().OnButtonCraftPressed(Bag("craft4")));
    EXPECT_EQ(log.Count("mylog: không tồn tại item oak_planks"), 2u);
    EXPECT_FLOAT_EQ(Bag("craft4").GetTotalQuantity(oak_log), 1);
    EXPECT_TRUE(Bag("bag8").IsEmpty());
}

TEST_F(ManagerCraftTest, AnUnreadableRecipeListCraftsNothing)
{
    EXPECT_EQ(Craft().Recipes().allRecipes.size(), 63u);
    // Points the loader at a folder without recipe data, so that reading the list fails.
    Stage::Resources::SetContentRoot(std::filesystem::temp_directory_path() / "voxmire-no-content");
    Stage::LogCapture log;
    Craft().LoadRecipe();
    // The empty path puts the usual content root back, which the second load further down relies
    // on.
    Stage::Resources::SetContentRoot({});
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "Data/RecipeData not found"), 1u);
    // A failed load leaves an empty list; the 63 recipes read before are not kept.
    EXPECT_TRUE(Craft().Recipes().allRecipes.empty());
    Lay("craft4", {oak_log});
    EXPECT_EQ(Craft().Craft(Bag("craft4").Items(), "craft4"), nullptr);
    // A failure is not final: loading again with the content in place brings the list back.
    Craft().LoadRecipe();
    EXPECT_EQ(Craft().Recipes().allRecipes.size(), 63u);
}

} // namespace
