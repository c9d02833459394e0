// The world's item table: reading content, the two look-ups, lists by type and
// station, voxel binding, and what happens to content that is not as expected.
#include "platform/stage/core/Log.h"
#include "platform/voxel/ItemCatalogue.h"

#include <gtest/gtest.h>

namespace
{
using Voxel::ItemCatalogue;
using Voxel::ItemDefinition;

// A small vocabulary of this test's own: the layer must work with whatever names it is given.
ItemCatalogue::Vocabulary TestVocabulary()
{
    // Content may spell these fields as names, which are turned into the numbers given here. The
    // expected values in the tests below are these numbers.
    ItemCatalogue::Vocabulary v;
    v.itemName = {{"rock", 4}, {"plank", 28}, {"pick", 64}, {"sword", 69}};
    v.itemType = {{"Tools", 8}, {"Blocks", 9}, {"Weapon", 1}};
    v.craftTag = {{"Craft9", 0}, {"Craft4", 1}, {"None", 3}};
    v.category = {{"Voxel", 0}, {"General", 10}};
    v.pickMode = {{"PickOnApproach", 0}, {"PickOnClick", 1}};
    return v;
}

// The records mix named and numbered fields on purpose: Pick gives its category as 10, and Sword
// gives both itemName and itemType as numbers. List order matters too, since Pick stands before
// Plank although its number is higher.
constexpr const char* kText = R"({"items": [
  {"title": "Rock", "itemName": "rock", "itemType": "Blocks", "craftTag": "None", "category": "Voxel",
   "voxelType": "rock", "color": "#808080", "durability": 9999},
  {"title": "Pick", "itemName": "pick", "itemType": "Tools", "craftTag": "Craft9", "category": 10,
   "durability": 130, "blockDamage": 3, "damage": [3, 4, 5], "pickMode": "PickOnClick",
   "properties": [{"name": "hitDelay", "value": "0.25"}], "lightIntensity": 7},
  {"title": "Sword", "itemName": 69, "itemType": 1, "craftTag": "Craft9"},
  {"title": "Plank", "itemName": "plank", "itemType": "Tools", "craftTag": "Craft9", "SaplingVoxel": "sprout"}
]})";

TEST(ItemCatalogue, ReadsNamedAndNumberedFieldsInto_Definitions)
{
    ItemCatalogue c;
    c.SetVocabulary(TestVocabulary());
    ASSERT_TRUE(c.LoadText(kText, "test"));
    ASSERT_EQ(c.Count(), 4u);

    const ItemDefinition* pick = c.GetItemDefinition(64);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->title, "Pick");
    EXPECT_EQ(pick->itemType, 8);
    EXPECT_EQ(pick->craftTag, 0);
    EXPECT_EQ(pick->category, 10);
    EXPECT_EQ(pick->durability, 130);
    EXPECT_EQ(pick->blockDamage, 3);
    EXPECT_EQ(pick->damage, (std::vector<float>{3, 4, 5}));
    EXPECT_EQ(pick->pickMode, 1);
    EXPECT_EQ(pick->lightIntensity, 7);
    EXPECT_TRUE(pick->canBePicked); // default kept

    const ItemDefinition* rock = c.GetItemDefinition(4);
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->voxelTypeName, "rock");
    // The six-digit colour gets an opaque alpha of FF in the lowest byte.
    EXPECT_EQ(rock->color, 0x808080FFu);
    EXPECT_EQ(c.GetItemDefinition(69)->itemType, 1);
    EXPECT_EQ(c.GetItemDefinition(5), nullptr);
}

TEST(ItemCatalogue, AllItemLookupWarnsByNameWhenAbsent)
{
    ItemCatalogue c;
    c.SetVocabulary(TestVocabulary());
    ASSERT_TRUE(c.LoadText(kText, "test"));
    // Capturing starts after the load, so the counts cover the look-ups alone.
    Stage::LogCapture log;
    EXPECT_EQ(c.GetItemDefinitionFromAllItem(28)->title, "Plank");
    EXPECT_EQ(log.Count("không tồn tại"), 0u);

    EXPECT_EQ(c.GetItemDefinitionFromAllItem(69)->title, "Sword");
    EXPECT_EQ(c.GetItemDefinitionFromAllItem(500), nullptr);
    // 500 has no entry in the vocabulary, so the warning falls back to the bare number.
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "mylog: không tồn tại item 500"), 1u);
    c.Clear();
    EXPECT_EQ(c.GetItemDefinitionFromAllItem(4), nullptr);
    // Clear drops the definitions but not the vocabulary, which is why the warning can still call
    // item 4 "rock".
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "mylog: không tồn tại item rock"), 1u);
}

TEST(ItemCatalogue, ItemsByTypeAndStationKeepListOrder)
{
    ItemCatalogue c;
    c.SetVocabulary(TestVocabulary());
    ASSERT_TRUE(c.LoadText(kText, "test"));
    // Both arguments must match, the type (8, Tools) and the station (0, Craft9). The result
    // follows the order of the content, 64 before 28, and is not sorted by number.
    EXPECT_EQ(c.GetItemsByType(8, 0), (std::vector<std::int32_t>{64, 28}));
    EXPECT_EQ(c.GetItemsByType(8, 1), std::vector<std::int32_t>{});
    EXPECT_EQ(c.GetItemsByType(9, 3), std::vector<std::int32_t>{4});
}

TEST(ItemCatalogue, BindsVoxelTypesByNameAndCountsTheMissing)
{
    ItemCatalogue c;
    c.SetVocabulary(TestVocabulary());
    ASSERT_TRUE(c.LoadText(kText, "test"));
    // Stand-in definitions: the catalogue only keeps the pointer it is handed.
    const auto* rockVoxel = reinterpret_cast<const Voxel::VoxelDefinition*>(0x1000);
    Stage::LogCapture log;
    const std::size_t missing =
        c.ResolveVoxelTypes([&](std::string_view name) { return name == "rock" ? rockVoxel : nullptr; });
    // Only names that were given and not found are counted. Rock resolves and Plank's "sprout"
    // does not, which makes one; Pick names no voxel, so it stays null without being counted.
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(c.GetItemDefinition(4)->voxelType, rockVoxel);
    EXPECT_EQ(c.GetItemDefinition(28)->SaplingVoxel, nullptr);
    EXPECT_TRUE(log.Contains("\"sprout\""));
    EXPECT_EQ(c.GetItemDefinition(64)->voxelType, nullptr);
}

TEST(ItemCatalogue, ContentThatIsNotACatalogueLoadsEmptyWithAnError)
{
    // The cases cover text that does not parse as well as valid JSON of the wrong shape, including
    // an object that has no "items" at all.
    const char* cases[] = {
        "{\"items\": [", // truncated
        "not json",
        "[1, 2, 3]",               // wrong shape
        "{\"items\": {\"a\": 1}}", // items not a list
        "{}",
    };
    for (const char* text : cases)
    {
        ItemCatalogue c;
        c.SetVocabulary(TestVocabulary());
        // A good load comes first, so that the bad one has something to clear: a failed load must
        // leave the catalogue empty and not with the earlier items.
        ASSERT_TRUE(c.LoadText(kText, "good"));
        Stage::LogCapture log;
        EXPECT_FALSE(c.LoadText(text, "bad")) << text;
        EXPECT_EQ(c.Count(), 0u) << text;
        EXPECT_EQ(c.GetItemDefinition(64), nullptr) << text;
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "item catalogue: bad"), 1u) << text;
    }
}

TEST(ItemCatalogue, BadRecordsAreSkippedAndBadMembersKeepDefaults)
{
    ItemCatalogue c;
    c.SetVocabulary(TestVocabulary());
    Stage::LogCapture log;
    // The load still succeeds when single records are bad. Three are skipped: the bare 3, the one
    // without an itemName, and "dragon", which the vocabulary lacks. The last record resolves to 4
    // just as "rock" does, so it is a duplicate and the first one stays.
    ASSERT_TRUE(c.LoadText(R"({"items": [
        3,
        {"title": "no name"},
        {"itemName": "dragon"},
        {"itemName": "rock", "title": "First", "durability": "lots", "damage": [1, "x"], "canBeAte": 1,
         "itemType": "Mystery", "lightIntensity": 300, "color": "green"},
        {"itemName": 4, "title": "Second"}
    ]})",
                           "odd"));
    ASSERT_EQ(c.Count(), 1u);
    const ItemDefinition* rock = c.GetItemDefinition(4);
    EXPECT_EQ(rock->title, "First");
    EXPECT_EQ(rock->durability, 0);
    // One bad element rejects the whole list; the valid 1 in front of "x" is not kept.
    EXPECT_TRUE(rock->damage.empty());
    EXPECT_FALSE(rock->canBeAte);
    EXPECT_EQ(rock->itemType, 0);
    // 300 is refused and not clamped to some upper limit.
    EXPECT_EQ(rock->lightIntensity, 0);
    EXPECT_EQ(rock->color, 0xFFFFFFFFu);
    EXPECT_EQ(log.Count("skipped"), 3u);
    EXPECT_EQ(log.Count("defined twice"), 1u);
    // One message for each refused member of the rock record: durability, damage, canBeAte,
    // itemType, lightIntensity and color. The 1 given for canBeAte counts as a wrong type, not as
    // true.
    EXPECT_EQ(log.Count("default kept"), 6u);
}

TEST(ItemDefinition, PropertiesConvertOrFallBackAndSetIgnoresCase)
{
    ItemDefinition d;
    // hitDamage is present twice in different case, so the look-ups have to settle which entry
    // counts: the first match in list order.
    d.properties = {{"hitDelay", "0.25"}, {"hitDamage", "7"}, {"hitRange", "far"}, {"HITDAMAGE", "9"}};
    EXPECT_FLOAT_EQ(d.GetPropertyValue<float>("hitdelay", 1.0f), 0.25f);
    EXPECT_EQ(d.GetPropertyValue<int>("hitDamage", 1), 7);
    // "far" is not a number, so the caller's fallback is returned, the same as for a property that
    // is absent. Read as a string, the same entry gives its text.
    EXPECT_FLOAT_EQ(d.GetPropertyValue<float>("hitRange", 3.5f), 3.5f);
    EXPECT_EQ(d.GetPropertyValue<int>("hitDamageRadius", 2), 2);
    EXPECT_EQ(d.GetPropertyValue<std::string>("hitRange", ""), "far");

    // Writing picks the same entry as reading, the first match, and leaves the later duplicate at
    // "9".
    d.SetPropertyValue("HitDamage", "12");
    EXPECT_EQ(d.GetPropertyValue<int>("hitDamage", 1), 12);
    EXPECT_EQ(d.properties[1].value, "12");
    EXPECT_EQ(d.properties[3].value, "9");
    // No entry matches this name in any case, so one is appended and the list grows from four to
    // five.
    d.SetPropertyValue("glow", "true");
    ASSERT_EQ(d.properties.size(), 5u);
    EXPECT_TRUE(d.GetPropertyValue<bool>("GLOW", false));
}

} // namespace
