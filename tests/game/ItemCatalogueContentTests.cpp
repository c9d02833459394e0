// The authored item catalogue: complete, consistent with the vocabulary and
// the recipes, and ordered the way the game's progression expects.
#include "game/Engine/Manager/Data/AllRecipe.h"
#include "game/World/BlockTemplates.h"
#include "game/World/ItemVocabulary.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/ItemDefinition.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
using namespace World;

// Loads the catalogue anew for each test and keeps the log lines written meanwhile, so a test can
// demand a load without complaints.
struct Loaded
{
    Voxel::ItemCatalogue catalogue;
    std::vector<Stage::LogLine> lines;
    Loaded()
    {
        Stage::LogCapture log;
        catalogue.SetVocabulary(MakeItemVocabulary());
        // EXPECT and not ASSERT: googletest's fatal assertions return from the function, which a
        // constructor doesn't allow.
        EXPECT_TRUE(catalogue.LoadResource());
        // Copied out here because the capture ends with the constructor.
        lines = log.Lines();
    }
    // Throws on a missing record instead of returning null. The test then fails with the item's
    // name, and a caller can probe for a record with EXPECT_NO_THROW. The reference points into
    // this object's catalogue, so keep the Loaded alive while using it.
    const ItemDefinition& operator[](ItemName n) const
    {
        const auto* d = catalogue.GetItemDefinition(static_cast<std::int32_t>(n));
        if (d == nullptr) throw std::runtime_error("no record for " + ToString(n));
        return *d;
    }
};

TEST(ItemCatalogueContent, OneRecordPerItemCreatureAndHookAndNoneForTags)
{
    Loaded l;
    // The streamed message is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(l.lines.empty()) << l.lines.front().text;
    // Walks the vocabulary and not the catalogue; walking the records could never reveal a name
    // that has none.
    for (const auto& [text, name] : ItemNames())
    {
        const auto* d = l.catalogue.GetItemDefinition(static_cast<std::int32_t>(name));
        // "unknown" marks an empty slot; a definition for it would make empty slots look taken.
        if (IsTag(name) || name == ItemName::unknown)
        {
            EXPECT_EQ(d, nullptr) << text;
        }
        else
        {
            // Fatal, since the next line reads through the pointer.
            ASSERT_NE(d, nullptr) << text;
            EXPECT_FALSE(d->title.empty()) << text;
        }
    }
}

TEST(ItemCatalogueContent, VoxelItemsNameTheirVoxelTypeAfterThemselves)
{
    Loaded l;
    for (const ItemDefinition* d : l.catalogue.AllItems())
    {
        // Items of other categories are left unchecked, so the saplings, which name their voxel in
        // a field of their own, are looked at separately below.
        if (CategoryOf(*d) == ItemCategory::Voxel)
        {
            EXPECT_EQ(d->voxelTypeName, ToString(ItemNameOf(*d)));
        }
    }
    EXPECT_EQ(l[ItemName::oak_sapling].SaplingVoxelName, "oak_sapling");
    EXPECT_TRUE(l[ItemName::birch_sapling].IsSapling);
}

TEST(ItemCatalogueContent, EveryRecipeResultIsListedUnderItsStation)
{
    Loaded l;
    const auto recipes =
        Engine::Manager::AllRecipe::FromText(*Stage::Resources::LoadText("Data/RecipeData"), "r");
    ASSERT_TRUE(recipes);
    for (const auto& r : recipes->allRecipes)
    {
        // The station is stored twice, on the recipe and on the item it makes. This check fails
        // when one is edited without the other.
        EXPECT_EQ(CraftTagOf(l[r.result]), r.craftTag) << ToString(r.result);
        for (auto unit : r.itemNames)
        {
            // A tag has no record of its own, so looking it up would throw. Any other ingredient
            // must have one, which also rules out "unknown" as an ingredient.
            if (!IsTag(unit))
            {
                EXPECT_NO_THROW(l[unit]);
            }
        }
    }
}

TEST(ItemCatalogueContent, MaterialsRankWoodStoneIronGoldDiamond)
{
    Loaded l;
    // Listed from weakest to strongest, with gold above iron. The loop compares each entry with
    // the one before it, so the order of these arrays is the ranking being tested.
    const ItemName picks[] = {ItemName::wooden_pickaxe, ItemName::stone_pickaxe, ItemName::iron_pickaxe,
                              ItemName::golden_pickaxe, ItemName::diamond_pickaxe};
    const ItemName swords[] = {ItemName::wooden_sword, ItemName::stone_sword, ItemName::iron_sword,
                               ItemName::golden_sword, ItemName::diamond_sword};
    for (std::size_t i = 1; i < 5; ++i)
    {
        EXPECT_GT(l[picks[i]].blockDamage, l[picks[i - 1]].blockDamage);
        EXPECT_GT(l[picks[i]].durability, l[picks[i - 1]].durability);
        EXPECT_GT(l[swords[i]].durability, l[swords[i - 1]].durability);
        EXPECT_GT(l[swords[i]].damage.at(0), l[swords[i - 1]].damage.at(0));
    }
    for (const auto& s : swords)
    {
        EXPECT_EQ(ItemTypeOf(l[s]), ItemType::Weapon);
        // Fatal, because the lines below index all three tiers. They must rise strictly: the rarer
        // the hit, the harder it is.
        ASSERT_EQ(l[s].damage.size(), 3u);
        EXPECT_LT(l[s].damage[0], l[s].damage[1]);
        EXPECT_LT(l[s].damage[1], l[s].damage[2]);
    }
    // Rows are materials from weakest to strongest, columns are body parts. The columns must stay
    // in the same order as slots below, since both are indexed by piece.
    const ItemName armour[3][4] = {
        {ItemName::iron_helmet, ItemName::iron_chestplate, ItemName::iron_leggings, ItemName::iron_boots},
        {ItemName::golden_helmet, ItemName::golden_chestplate, ItemName::golden_leggings,
         ItemName::golden_boots},
        {ItemName::diamond_helmet, ItemName::diamond_chestplate, ItemName::diamond_leggings,
         ItemName::diamond_boots}};
    const ItemType slots[] = {ItemType::ArmorHelmet, ItemType::ArmorChestPlate, ItemType::ArmorLeg,
                              ItemType::ArmorBoots};
    for (int piece = 0; piece < 4; ++piece)
    {
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(ItemTypeOf(l[armour[m][piece]]), slots[piece]);
        // Durability is compared within one body part across iron, gold and diamond; a helmet is
        // never compared with boots.
        EXPECT_LT(l[armour[0][piece]].durability, l[armour[1][piece]].durability);
        EXPECT_LT(l[armour[1][piece]].durability, l[armour[2][piece]].durability);
    }
}

TEST(ItemCatalogueContent, PlacementFlagsAndFood)
{
    Loaded l;
    // The wheat seed counts as a block item too, although the template test below has to leave it
    // out.
    for (auto n : {ItemName::crafting_table, ItemName::furnace, ItemName::chest, ItemName::oak_door,
                   ItemName::wheat_seed})
        EXPECT_TRUE(l[n].IsBlockItem) << ToString(n);
    EXPECT_TRUE(l[ItemName::dark_door].IsDoor);
    EXPECT_TRUE(l[ItemName::oak_fence].IsFence);
    // A gate shares the fence flag; there is no separate check for it.
    EXPECT_TRUE(l[ItemName::spruce_fence_gate].IsFence);
    EXPECT_EQ(CategoryOf(l[ItemName::torch]), ItemCategory::Torch);
    EXPECT_GT(l[ItemName::torch].lightIntensity, 0);
    for (auto n : {ItemName::apple, ItemName::cooked_bread, ItemName::cooked_porkchop})
        EXPECT_TRUE(l[n].canBeAte);
    // Raw food fills nothing, so using it should not eat it.
    for (auto n : {ItemName::raw_cod, ItemName::raw_chicken, ItemName::raw_porkchop})
        EXPECT_FALSE(l[n].canBeAte);
    // Creatures and the hook cannot be carried: never picked up, never thrown.
    for (auto n : {ItemName::Zombie, ItemName::Cod, ItemName::FishingHook})
    {
        EXPECT_EQ(CategoryOf(l[n]), ItemCategory::Model);
        EXPECT_FALSE(l[n].canBePicked);
        EXPECT_FALSE(l[n].prefab.empty());
    }
    // A creature's own record carries its hit damage, so a zombie needs at least one tier, and
    // at() throws if the list is empty.
    EXPECT_GT(l[ItemName::Zombie].damage.at(0), 0);
}

} // namespace

// Every placed block's template is the prefab of its item, so the item's objects (put, dropped) are built
// from it; every block item, fence and torch of the catalogue has one.
TEST(BlockTemplatesContent, EachBlockItemsPrefabIsATemplateOfTheBlockFile)
{
    const auto text = Stage::Resources::LoadText("Items/Blocks.json");
    ASSERT_TRUE(text);
    const auto content = World::RegisterBlockTemplates(*text);
    EXPECT_EQ(content.crackTextures.size(), 10u);
    // A set gives quick lookup and drops repeated names, so its size below is the number of
    // different templates.
    std::set<std::string> templates(content.templates.begin(), content.templates.end());
    Voxel::ItemCatalogue catalogue;
    catalogue.SetVocabulary(World::MakeItemVocabulary());
    ASSERT_TRUE(catalogue.LoadResource());
    int blocks = 0;
    for (const Voxel::ItemDefinition* d : catalogue.AllItems())
    {
        const World::ItemName name = World::ItemNameOf(*d);
        // The rule for what counts as a block: the block flag without the wheat seed, or a fence,
        // or the torch. A new kind of placed item with neither flag has to be added here, or its
        // prefab goes unchecked.
        const bool block = (d->IsBlockItem && name != World::ItemName::wheat_seed) || d->IsFence ||
                           name == World::ItemName::torch;
        if (!block) continue;
        ++blocks;
        EXPECT_TRUE(templates.count(d->prefab)) << d->prefab;
    }
    // The check in the loop runs from items to templates. This one covers the other direction: a
    // template added without an item makes the two numbers differ.
    EXPECT_EQ(blocks, static_cast<int>(templates.size()));
}
