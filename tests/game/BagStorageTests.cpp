// Bags in the stored settings: the exact keys and JSON form, one transaction
// per save, restoring a continued game, and stored text that is damaged.
#include "BagFixture.h"

#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

namespace
{
using Engine::Manager::Inventory;
using World::ItemName;

using BagStorageTest = BagTest;

// Each id is followed by a semicolon, the last one too, so a further bag is added by appending its
// id and another semicolon.
const char* const kDefaultList = "bag8;bag16;Furnace;craft4;craft9;charEquipments;";

TEST_F(BagStorageTest, AFreshGameSavesTheListAndSixBagsInOneTransaction)
{
    // The count is taken as a starting point because the start-up may already have committed
    // something. What matters is that Save adds exactly one.
    const int commits = settings->CommitCount();
    inventory->Save();
    EXPECT_EQ(settings->CommitCount(), commits + 1);
    const auto& stored = settings->Committed();
    // One entry for the list and one for each of the six bags. Nothing else may be in the store at
    // this point.
    EXPECT_EQ(stored.size(), 7u);
    EXPECT_EQ(settings->GetString("TotalDataItems"), kDefaultList);
    // The slot count cannot be read off the id: craft4 has five slots and craft9 has ten.
    const std::pair<const char*, int> bags[] = {{"bag8", 8},   {"bag16", 16},  {"Furnace", 3},
                                                {"craft4", 5}, {"craft9", 10}, {"charEquipments", 4}};
    for (const auto& [id, slots] : bags)
    {
        // An assertion and not an expectation, because the text behind this key is parsed next.
        ASSERT_TRUE(stored.contains(std::string("Inventory") + id)) << id;
        const auto json = Stage::Json::parse(settings->GetString(std::string("Inventory") + id));
        EXPECT_EQ(json["slot"], slots);
        EXPECT_EQ(json["inventoryItems"].size(), static_cast<std::size_t>(slots));
    }
}

TEST_F(BagStorageTest, BagTextHasExactlyItsMembersInOrder)
{
    Put("bag8", 0, ItemName::oak_planks, 5);
    inventory->Save();
    const std::string text = settings->GetString("Inventorybag8");
    // The raw text is compared so that member order and number form are fixed as well. Items are
    // stored by number, here 28 for oak_planks, so renumbering the item names would change what
    // old saves mean.
    const std::string first =
        R"({"slot":8,"inventoryItems":[{"itemName":28,"quantity":5.0,"durability":9999.0},)";
    EXPECT_EQ(text.substr(0, first.size()), first);
    // Empty slots are written out too, with zeros, so a slot's position in the list is its index
    // in the bag.
    const std::string empty = R"({"itemName":0,"quantity":0.0,"durability":0.0})";
    // The prefix above ends with the comma after the first slot, so the second slot starts right
    // at its length.
    EXPECT_EQ(text.substr(first.size(), empty.size()), empty);
    const auto json = Stage::Json::parse(text);
    std::vector<std::string> members;
    // The members are read back in the order they were written. Sorted keys would put durability
    // first.
    for (const auto& [key, value] : json["inventoryItems"][3].items())
        members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"itemName", "quantity", "durability"}));
}

TEST_F(BagStorageTest, AContinuedGameRestoresAChestBag)
{
    ASSERT_NE(inventory->Create("chest42", 12), nullptr);
    Put("chest42", 0, ItemName::diamond, 3);
    // Index 11 is the last of the twelve slots, so a restored bag that came back shorter would
    // lose this sword.
    Put("chest42", 11, ItemName::iron_sword, 1);
    Bag("chest42").GetSlot(11)->durability = 17;
    Put("bag8", 2, ItemName::torch, 9);
    inventory->Save();

    // Restart throws away settings that were not committed, so what comes back here was really
    // stored by Save.
    Restart();
    EXPECT_EQ(settings->GetString("TotalDataItems"), std::string(kDefaultList) + "chest42;");
    ASSERT_TRUE(inventory->Contains("chest42"));
    EXPECT_EQ(Bag("chest42").SlotCount(), 12);
    EXPECT_SLOT(At("chest42", 0), ItemName::diamond, 3);
    // The stored slot holds an item number and no definition, so loading has to look the
    // definition up again in the catalogue.
    EXPECT_EQ(At("chest42", 0).item, Def(ItemName::diamond));
    EXPECT_SLOT(At("chest42", 11), ItemName::iron_sword, 1);
    EXPECT_FLOAT_EQ(At("chest42", 11).durability, 17);
    EXPECT_SLOT(At("bag8", 2), ItemName::torch, 9);
    // The shortcut must lead to the bag that was loaded, not to one from before the restart.
    EXPECT_EQ(inventory->Bag8(), &Bag("bag8"));
}

TEST_F(BagStorageTest, ANewGameForgetsThePreviousBagsButNotTheirStoredKeys)
{
    inventory->Create("chest7", 4);
    Put("chest7", 1, ItemName::apple, 2);
    Put("bag16", 3, ItemName::coal, 6);
    inventory->Save();
    // A pick is left pending on purpose. It refers to a bag that the new game replaces, so it has
    // to be dropped with it.
    inventory->RegisterToSwap("bag16", 3);
    inventory->PrepareForNewGame();
    EXPECT_FALSE(inventory->HaveItemSwapping());
    EXPECT_FALSE(inventory->Contains("chest7"));
    EXPECT_EQ(inventory->Inventories().size(), 6u);
    EXPECT_TRUE(Bag("bag16").IsEmpty());
    EXPECT_EQ(inventory->Bag16(), &Bag("bag16"));
    inventory->Save();
    EXPECT_EQ(settings->GetString("TotalDataItems"), kDefaultList);
    // The old chest's text stays in the store, but the saved list no longer names it.
    EXPECT_TRUE(settings->HasKey("Inventorychest7"));
}

TEST_F(BagStorageTest, CreatingAnExistingBagIsRefused)
{
    Stage::LogCapture log;
    EXPECT_EQ(inventory->Create("bag8", 3), nullptr);
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "mylog: id:bag8 existed."), 1u);
    // The refused call asked for three slots; the existing bag keeps its eight.
    EXPECT_EQ(Bag("bag8").SlotCount(), 8);
}

// Stored text of the hot-bar that is not what a save writes.
struct Damaged
{
    const char* what;
    const char* text;
    int slots; // what the loaded hot-bar holds
};

TEST_F(BagStorageTest, DamagedBagsLoadUsableAndTheirTextIsKept)
{
    // Text without a usable slot count or list gives the standard eight slots. Otherwise the
    // larger of the count and the list length wins: a count of 3 with one entry loads three slots,
    // and a count of 1 with two entries loads two.
    const Damaged cases[] = {
        {"broken", "{\"slot\":8,\"inventoryItems\":[{\"itemName\":", 8},
        {"not JSON", "hello", 8},
        {"an array", "[1,2,3]", 8},
        {"no list", "{\"slot\":8}", 8},
        {"slot count of the wrong kind", "{\"slot\":\"8\",\"inventoryItems\":[]}", 8},
        {"a slot that is not a slot",
         "{\"slot\":2,\"inventoryItems\":[{\"itemName\":13,\"quantity\":2,\"durability\":1},7]}", 2},
        {"fewer slots than its count",
         "{\"slot\":3,\"inventoryItems\":[{\"itemName\":13,\"quantity\":2,\"durability\":1}]}", 3},
        // A float cannot hold it: it would read as infinity and be written back as null.
        {"a quantity beyond a float",
         "{\"slot\":2,\"inventoryItems\":[{\"itemName\":13,\"quantity\":1e39,\"durability\":1},"
         "{\"itemName\":13,\"quantity\":2,\"durability\":-1e300}]}",
         2},
        {"more slots than its count",
         "{\"slot\":1,\"inventoryItems\":[{\"itemName\":13,\"quantity\":2,\"durability\":1},"
         "{\"itemName\":0,\"quantity\":0,\"durability\":0}]}",
         2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Clears the copy of the damaged text that the previous case left under its own key, so
        // each case has to create it anew.
        settings->DeleteAll();
        inventory->PrepareForNewGame();
        Put("bag16", 4, ItemName::coal, 6);
        // A good save comes first and then the hot-bar's text alone is overwritten, so the other
        // bags and the list stay valid. The flush is needed because Restart discards uncommitted
        // settings.
        inventory->Save();
        settings->SetString("Inventorybag8", c.text);
        settings->Flush();

        Stage::LogCapture log;
        Restart();
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "mylog: bag bag8 has damaged stored data"), 1u);
        // The original text is kept unchanged under a separate key, so the next save of the
        // repaired bag does not destroy it.
        EXPECT_EQ(settings->GetString("Inventorybag8.unreadable"), c.text);
        EXPECT_EQ(Bag("bag8").SlotCount(), c.slots);
        EXPECT_SLOT(At("bag16", 4), ItemName::coal, 6); // the other bags are untouched
        // The call returns the amount that did not fit. Zero means the loaded bag still had room
        // and can be used normally.
        EXPECT_FLOAT_EQ(Bag("bag8").ChangeItemQuantity(Def(ItemName::stick), 1), 0);

        inventory->Save();
        Restart();
        // The capture spans both restarts, so the count stays at 1 if the second load finds
        // nothing to complain about. Saving has replaced the damaged text with a readable form.
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "damaged"), 1u);
        EXPECT_EQ(Bag("bag8").GetTotalQuantity(ItemName::stick), 1);
    }
}

TEST_F(BagStorageTest, SlotsOfUnknownItemsKeepTheirStoredDataThroughSaves)
{
    // 999 names nothing, 115 is a recipe tag; neither has a definition in the world.
    settings->SetString("TotalDataItems", "bag8;");
    // Three slots: a number without a name, a named tag without a definition, and a truly empty
    // one. The first two must come through later saves unchanged.
    settings->SetString("Inventorybag8", R"({"slot":3,"inventoryItems":[)"
                                         R"({"itemName":999,"quantity":4,"durability":7},)"
                                         R"({"itemName":115,"quantity":2,"durability":1},)"
                                         R"({"itemName":0,"quantity":0,"durability":0}]})");
    settings->Flush();
    Stage::LogCapture log;
    Restart();
    // An item with no name is reported by its number; the tag below has a name and is reported by
    // that.
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "mylog: không tồn tại item 999"), 1u);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "mylog: không tồn tại item TagPlanks"), 1u);
    // Item 0 marks an empty slot, so it is not reported as missing.
    EXPECT_EQ(log.Count("không tồn tại item unknown"), 0u);
    // The slot looks empty to readers of the bag although its stored data is still held behind it.
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(0));

    // Adds go around them; the free slot takes what fits.
    EXPECT_FLOAT_EQ(Bag("bag8").ChangeItemQuantity(Def(ItemName::stick), 40), 8);
    // One slot of three is really free. It takes a full stack of 32, and the remaining 8 of the 40
    // sticks are handed back.
    EXPECT_SLOT(At("bag8", 2), ItemName::stick, 32);
    inventory->Save();
    Restart();
    const auto json = Stage::Json::parse(settings->GetString("Inventorybag8"));
    // The data has passed through a load, an add, a save and another load. The numbers are now
    // written as floats, but their values are the same.
    EXPECT_EQ(json["inventoryItems"][0],
              Stage::Json::parse(R"({"itemName":999,"quantity":4.0,"durability":7.0})"));
    EXPECT_EQ(json["inventoryItems"][1]["itemName"], 115);
    EXPECT_EQ(json["inventoryItems"][1]["quantity"], 2);
}

TEST_F(BagStorageTest, ListedBagsWithoutDataAreLoggedAndUsable)
{
    // The list has an empty entry and names chest9 twice, and neither bag has any stored text. The
    // empty entry is skipped.
    settings->SetString("TotalDataItems", "bag8;;chest9;chest9;");
    settings->Flush();
    Stage::LogCapture log;
    Restart();
    // The missing data is reported once for chest9, because the second mention is treated as a
    // duplicate and not loaded again.
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "mylog: không tồn tại dữ liệu của: chest9"), 1u);
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "mylog: không tồn tại dữ liệu của: bag8"), 1u);
    EXPECT_EQ(log.Count("listed twice"), 1u);
    EXPECT_EQ(Bag("bag8").SlotCount(), 8);
    // Without stored text the chest's size is unknown, so the test asks for some slots and not for
    // a certain number.
    EXPECT_GT(Bag("chest9").SlotCount(), 0);
    EXPECT_FLOAT_EQ(Bag("chest9").ChangeItemQuantity(Def(ItemName::apple), 3), 0);
    // The six standard bags exist even though the list named just one of them, and chest9 makes
    // seven.
    EXPECT_EQ(inventory->Inventories().size(), 7u);
}

} // namespace
