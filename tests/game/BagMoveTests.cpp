// The two-step move of the bag screens: every branch, its log lines and the
// events it raises, the one-unit moves into crafting grids, and armour.
#include "BagFixture.h"

#include "platform/stage/core/Log.h"

namespace
{
using Engine::Manager::ManagerInventory;
using Engine::Manager::MyEventID;
using World::InventoryItem;
using World::ItemName;

using BagMoveTest = BagTest;
// The closing events of an ordinary move, in order. Refused and cancelled moves raise AfterSwap
// alone, and a grid move that uses up its source raises the two the other way round.
const std::vector<MyEventID> kFinished = {MyEventID::UpdateInventory, MyEventID::AfterSwap};

TEST_F(BagMoveTest, RegisterAndUnregisterTheSource)
{
    Put("bag16", 0, ItemName::stick, 5);
    Stage::LogCapture log;
    inventory->RegisterToSwap("bag16", 0);
    EXPECT_EQ(log.Count("mylog: register to swap: bag16 - 0"), 1u);
    EXPECT_TRUE(inventory->HaveItemSwapping());
    // The addresses are compared because the pending item is the slot itself and not a copy, so
    // changes to the slot show through it.
    EXPECT_EQ(&inventory->GetItemSwapping(), &At("bag16", 0));
    // Bag and index must both match the pending source; otherwise the pick stays.
    inventory->UnregisterToSwap("bag16", 1); // not the source
    EXPECT_TRUE(inventory->HaveItemSwapping());
    inventory->UnregisterToSwap("bag16", 0);
    EXPECT_EQ(log.Count("mylog: unregister to swap: bag16 - 0"), 1u);
    EXPECT_FALSE(inventory->HaveItemSwapping());
    // With nothing pending, callers get the shared null item instead of a null pointer, and can
    // recognise it by its address.
    EXPECT_EQ(&inventory->GetItemSwapping(), &InventoryItem::Null());
    // Filling a slot through Put, picking it and dropping the pick all leave the event list empty.
    EXPECT_TRUE(raised.empty());
}

TEST_F(BagMoveTest, SameItemStacksOntoTheTargetAndKeepsWhatDidNotFit)
{
    Put("bag16", 0, ItemName::oak_planks, 20);
    Put("bag8", 3, ItemName::oak_planks, 20);
    Stage::LogCapture log;
    inventory->RegisterToSwap("bag16", 0);
    inventory->RegisterToSwap("bag8", 3);
    // A stack of planks holds 32. The target has 20 and takes 12 of the 20 offered, and the other
    // 8 stay in the source slot.
    EXPECT_SLOT(At("bag8", 3), ItemName::oak_planks, 32);
    EXPECT_SLOT(At("bag16", 0), ItemName::oak_planks, 8);
    EXPECT_FALSE(inventory->HaveItemSwapping());
    // The logged result is what stays in the source, 8, and delta is the change to that slot: 8 -
    // 20 = -12. The planks line gives the moved stack's amount and the target index.
    for (const char* line : {"mylog: swap item", "mylog: ca hai slot deu co item",
                             "mylog: oak_planks - 20 - 3", "mylog: result = 8 - delta = -12"})
        EXPECT_EQ(log.Count(line), 1u) << line;
    // Both bag changes raise, then the move's own two events, in this order.
    EXPECT_EQ(raised, (std::vector<MyEventID>{MyEventID::UpdateInventory, MyEventID::UpdateInventory,
                                              MyEventID::UpdateInventory, MyEventID::AfterSwap}));
}

TEST_F(BagMoveTest, DifferentItemsChangePlaces)
{
    Put("bag8", 0, ItemName::iron_pickaxe, 1);
    // A wear value that a fresh pickaxe would not have shows whether the slot's own data travels
    // or a new item is built from the definition.
    Bag("bag8").GetSlot(0)->durability = 40;
    Put("bag16", 5, ItemName::coal, 7);
    inventory->RegisterToSwap("bag8", 0);
    inventory->RegisterToSwap("bag16", 5);
    EXPECT_SLOT(At("bag8", 0), ItemName::coal, 7);
    EXPECT_SLOT(At("bag16", 5), ItemName::iron_pickaxe, 1);
    EXPECT_FLOAT_EQ(At("bag16", 5).durability, 40);
    EXPECT_EQ(At("bag16", 5).item, Def(ItemName::iron_pickaxe));
    // An exchange raises no event for each bag, unlike stacking, so the closing pair is the whole
    // list.
    EXPECT_EQ(raised, kFinished);
}

TEST_F(BagMoveTest, OneEmptySlotTakesTheWholeStackEitherWay)
{
    struct Case
    {
        const char* fromBag;
        int from;
        const char* toBag;
        int to;
        // Tells which end of the same pair of slots holds the tool. The move goes towards the
        // empty slot, even when the empty one was picked first.
        bool sourceFull;
    } cases[] = {{"bag8", 1, "bag16", 9, true}, {"bag8", 1, "bag16", 9, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sourceFull ? "source full" : "target full");
        // Both cases use the same two slots, so the bags are emptied in between. The event list is
        // cleared afterwards, which also discards anything the reset may raise.
        inventory->PrepareForNewGame();
        raised.clear();
        const char* full = c.sourceFull ? c.fromBag : c.toBag;
        const int fullIndex = c.sourceFull ? c.from : c.to;
        Put(full, fullIndex, ItemName::stone_pickaxe, 1);
        Bag(full).GetSlot(fullIndex)->durability = 12; // worn
        Stage::LogCapture log;
        inventory->RegisterToSwap(c.fromBag, c.from);
        inventory->RegisterToSwap(c.toBag, c.to);
        EXPECT_EQ(log.Count("mylog: truong hop mot trong hai slot rong."), 1u);
        const char* empty = c.sourceFull ? c.toBag : c.fromBag;
        const int emptyIndex = c.sourceFull ? c.to : c.from;
        EXPECT_SLOT(At(empty, emptyIndex), ItemName::stone_pickaxe, 1);
        // The tool moves with its wear; a move never repairs it.
        EXPECT_FLOAT_EQ(At(empty, emptyIndex).durability, 12);
        EXPECT_TRUE(Bag(full).IsEmptySlot(fullIndex));
        // Compares the last two events and leaves open how many came before them. The subtraction
        // needs at least two recorded events.
        EXPECT_EQ(std::vector<MyEventID>(raised.end() - 2, raised.end()), kFinished);
    }
}

TEST_F(BagMoveTest, TwoEmptySlotsChangeNothingButFinishTheMove)
{
    Stage::LogCapture log;
    inventory->RegisterToSwap("bag8", 0);
    inventory->RegisterToSwap("bag16", 0);
    // RegisterToSwap accepts an empty slot as the source, so the second tap does reach the move
    // with nothing on either side.
    EXPECT_EQ(log.Count("mylog: ca hai slot rong"), 1u);
    EXPECT_FALSE(inventory->HaveItemSwapping());
    EXPECT_EQ(raised, kFinished);
}

TEST_F(BagMoveTest, GridMovesOneUnitPerTapAndKeepsTheSource)
{
    Put("bag16", 2, ItemName::oak_planks, 5);
    inventory->RegisterToSwap("bag16", 2);
    inventory->RegisterToSwap("craft4", 0);
    inventory->RegisterToSwap("craft4", 3);
    // Each tap on an empty grid slot takes one unit, so two taps leave 5 - 1 - 1 = 3 in the
    // source.
    EXPECT_SLOT(At("craft4", 0), ItemName::oak_planks, 1);
    EXPECT_SLOT(At("craft4", 3), ItemName::oak_planks, 1);
    EXPECT_SLOT(At("bag16", 2), ItemName::oak_planks, 3);
    // While the source still holds units it stays pending, so the player can go on tapping grid
    // slots. AfterSwap would tell listeners that the move is over, so it must not have been raised
    // yet.
    EXPECT_TRUE(inventory->HaveItemSwapping());
    EXPECT_EQ(Count(MyEventID::AfterSwap), 0);

    // A filled grid slot cancels the move.
    Stage::LogCapture log;
    // This slot already holds a plank from the first tap. Although the item is the same, the grid
    // does not stack a second unit onto it.
    inventory->RegisterToSwap("craft4", 0);
    EXPECT_EQ(log.Count("mylog: swap item"), 1u);
    EXPECT_FALSE(inventory->HaveItemSwapping());
    EXPECT_EQ(raised.back(), MyEventID::AfterSwap);
    EXPECT_SLOT(At("craft4", 0), ItemName::oak_planks, 1);
    EXPECT_SLOT(At("bag16", 2), ItemName::oak_planks, 3);
}

TEST_F(BagMoveTest, GridMoveOfTheLastUnitEndsTheMove)
{
    Put("bag8", 4, ItemName::iron_pickaxe, 1);
    Bag("bag8").GetSlot(4)->durability = 9;
    inventory->RegisterToSwap("bag8", 4);
    // The furnace follows the same one-unit rule as the crafting grids. The source holds one unit,
    // so this single tap empties it and there is nothing left to keep pending.
    inventory->RegisterToSwap("Furnace", 1);
    EXPECT_SLOT(At("Furnace", 1), ItemName::iron_pickaxe, 1);
    // A unit moved on its own carries the wear of the slot it came from.
    EXPECT_FLOAT_EQ(At("Furnace", 1).durability, 9);
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(4));
    EXPECT_FALSE(inventory->HaveItemSwapping());
    // A grid move ends the move first and redraws last.
    EXPECT_EQ(std::vector<MyEventID>(raised.end() - 2, raised.end()),
              (std::vector<MyEventID>{MyEventID::AfterSwap, MyEventID::UpdateInventory}));
}

TEST_F(BagMoveTest, ArmourOnlyChangesPlacesWithItsOwnType)
{
    Put("bag8", 0, ItemName::iron_helmet, 1);
    Put("charEquipments", 1, ItemName::diamond_chestplate, 1);
    inventory->RegisterToSwap("bag8", 0);
    inventory->RegisterToSwap("charEquipments", 1);
    EXPECT_SLOT(At("charEquipments", 1), ItemName::diamond_chestplate, 1);
    EXPECT_SLOT(At("bag8", 0), ItemName::iron_helmet, 1);
    // Nothing changed place, so there is no UpdateInventory. AfterSwap still comes, because the
    // refusal also ends the pick.
    EXPECT_EQ(raised, std::vector<MyEventID>{MyEventID::AfterSwap});

    // Now the slot holds a helmet. The type decides and not the material, so iron and gold change
    // places.
    Put("charEquipments", 0, ItemName::golden_helmet, 1);
    inventory->RegisterToSwap("bag8", 0);
    inventory->RegisterToSwap("charEquipments", 0);
    EXPECT_SLOT(At("charEquipments", 0), ItemName::iron_helmet, 1);
    EXPECT_SLOT(At("bag8", 0), ItemName::golden_helmet, 1);

    // The equipment slots are 0 helmet, 1 chest plate, 2 leggings and 3 boots. The pairs cover
    // fitting pieces, armour in another type's slot and an item that is no armour.
    const struct
    {
        ItemName item;
        int slot;
        bool fits;
    } cases[] = {{ItemName::iron_helmet, 0, true},   {ItemName::iron_helmet, 3, false},
                 {ItemName::golden_boots, 3, true},  {ItemName::diamond_leggings, 2, true},
                 {ItemName::wooden_sword, 0, false}, {ItemName::iron_chestplate, 1, true},
                 {ItemName::diamond_boots, 3, true}, {ItemName::diamond_helmet, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ManagerInventory::FitsEquipmentSlot(InventoryItem(Def(c.item), c.item, 1, 1), c.slot), c.fits)
            << ToString(c.item) << " in " << c.slot;
}

TEST_F(BagMoveTest, AMoveToASlotThatDoesNotExistIsCancelled)
{
    Put("bag8", 0, ItemName::stick, 3);
    inventory->RegisterToSwap("bag8", 0);
    // bag8 has eight slots, so index 99 lies outside it. The pick is dropped and the sticks stay
    // where they were.
    inventory->RegisterToSwap("bag8", 99);
    EXPECT_FALSE(inventory->HaveItemSwapping());
    EXPECT_EQ(raised, std::vector<MyEventID>{MyEventID::AfterSwap});
    // An unknown bag as the first tap must not become a source, or the following tap would try to
    // move from a bag that is not there.
    inventory->RegisterToSwap("nowhere", 0);
    inventory->RegisterToSwap("bag8", 1);
    EXPECT_SLOT(At("bag8", 0), ItemName::stick, 3);
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(1));
}

// Taps on the character screen's equipment slots, through the one tap every bag view and the runner use.
TEST_F(BagMoveTest, EquipmentSlotsTakeOnlyTheirOwnArmourWhicheverSlotIsTappedFirst)
{
    using enum World::ItemName;
    struct Tap
    {
        const char* bag;
        int slot;
    };
    // A slot to check after the taps and what it must hold. A case lists the slots that matter to
    // it, not the whole bag.
    struct Where
    {
        const char* bag;
        int slot;
        ItemName item; // ItemName::unknown: empty
    };
    // The first case ends with a pending pick: the tap on the empty equipment slot is ignored, so
    // the tap on the torch counts as a first tap and not as a target. In the other cases the
    // second tap completes, refuses or drops the pick.
    const struct
    {
        const char* what;
        std::vector<Tap> taps;
        std::vector<Where> after;
        bool pending; // a pick is left pending
    } cases[] = {
        {"an empty equipment slot with nothing pending does nothing",
         {{"charEquipments", 0}, {"bag8", 0}},
         {{"charEquipments", 0, unknown}, {"bag8", 0, torch}},
         true},
        {"a torch is no helmet", {{"bag8", 0}, {"charEquipments", 0}}, {{"charEquipments", 0, unknown}, {"bag8", 0, torch}}, false},
        {"a helmet goes on", {{"bag8", 1}, {"charEquipments", 0}}, {{"charEquipments", 0, iron_helmet}, {"bag8", 1, unknown}}, false},
        {"a helmet is no chest plate", {{"bag8", 1}, {"charEquipments", 1}}, {{"charEquipments", 1, unknown}, {"bag8", 1, iron_helmet}}, false},
        {"worn boots do not change places with a torch",
         {{"charEquipments", 3}, {"bag8", 0}},
         {{"charEquipments", 3, iron_boots}, {"bag8", 0, torch}},
         false},
        {"worn boots come off into a free slot",
         {{"charEquipments", 3}, {"bag8", 5}},
         {{"charEquipments", 3, unknown}, {"bag8", 5, iron_boots}},
         false},
        {"boots change places with boots",
         {{"bag8", 2}, {"charEquipments", 3}},
         {{"charEquipments", 3, diamond_boots}, {"bag8", 2, iron_boots}},
         false},
        {"boots are no helmet", {{"charEquipments", 3}, {"charEquipments", 0}}, {{"charEquipments", 0, unknown}, {"charEquipments", 3, iron_boots}}, false},
        {"the picked slot tapped again", {{"bag8", 1}, {"bag8", 1}}, {{"bag8", 1, iron_helmet}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The bags are reset for each case, which also drops the pick the first case leaves
        // pending. The same four items are then laid out again.
        inventory->PrepareForNewGame();
        Put("bag8", 0, torch, 1);
        Put("bag8", 1, iron_helmet, 1);
        Put("bag8", 2, diamond_boots, 1);
        Put("charEquipments", 3, iron_boots, 1);
        // SelectSlot is stricter than RegisterToSwap about a first tap: it does not take an empty
        // equipment slot as a source.
        for (const auto& tap : c.taps)
            inventory->SelectSlot(tap.bag, tap.slot);
        for (const auto& where : c.after)
        {
            const auto& slot = At(where.bag, where.slot);
            // A slot with no quantity is treated as unknown whatever item name it still carries.
            // Comparing the names as text makes a failure readable.
            EXPECT_EQ(ToString(slot.quantity > 0 ? slot.itemName : unknown), ToString(where.item))
                << where.bag << " " << where.slot;
        }
        EXPECT_EQ(inventory->HaveItemSwapping(), c.pending);
    }
}

} // namespace
