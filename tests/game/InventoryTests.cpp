// One bag: the two passes of Add, removal, the per-slot operations and
// copies. The bags here are the hot-bar and backpack of a started game.
#include "BagFixture.h"

#include "game/Engine/Manager/Data/Inventory.h"

namespace
{
using Engine::Manager::Inventory;
using Engine::Manager::MyEventID;
using World::InventoryItem;
using World::ItemName;

using InventoryTest = BagTest;

TEST_F(InventoryTest, AddFillsInSlotOrderAndSpillsForward)
{
    // 40 planks exceed one stack: 32 fill slot 0, the other 8 open slot 1, and nothing is
    // returned. The later 3 pass the full slot 0 and top up slot 1 to 11, leaving slot 2
    // untouched.
    Inventory& bag = Bag("bag8");
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::oak_planks), 40), 0);
    EXPECT_SLOT(bag.GetInventoryItem(0), ItemName::oak_planks, 32);
    EXPECT_SLOT(bag.GetInventoryItem(1), ItemName::oak_planks, 8);
    EXPECT_FLOAT_EQ(bag.GetInventoryItem(1).durability, 9999);
    bag.Add(Def(ItemName::oak_planks), 3);
    EXPECT_SLOT(bag.GetInventoryItem(1), ItemName::oak_planks, 11);
    EXPECT_TRUE(bag.IsEmptySlot(2));
}

TEST_F(InventoryTest, FirstPassTakesTheFirstSlotWithoutAnItem)
{
    // Slot order wins over merging. Slot 0 has no item and comes before the started stack in slot
    // 1, so the 3 planks open a new stack there and the 5 stay as they were.
    Inventory& bag = Bag("bag8");
    Put("bag8", 1, ItemName::oak_planks, 5);
    bag.Add(Def(ItemName::oak_planks), 3);
    EXPECT_SLOT(bag.GetInventoryItem(0), ItemName::oak_planks, 3);
    EXPECT_SLOT(bag.GetInventoryItem(1), ItemName::oak_planks, 5);
}

TEST_F(InventoryTest, SecondPassUsesEmptySlotsThatStillCarryADefinition)
{
    // A local bag of two slots, so that both can be brought into the exact state the second pass
    // needs.
    Inventory bag("two", Engine::Manager::ListItem(2));
    // Slot 0 keeps stone's definition with nothing in it; slot 1 is a full stack of planks.
    *bag.GetSlot(0) = InventoryItem(Def(ItemName::stone), ItemName::stone, 0, 1);
    // The first pass skips slot 0, since it has a definition and it isn't planks, so the whole
    // stack lands in slot 1. With that one full, the next 5 find a place only in the second pass,
    // which looks at emptiness and replaces the stone.
    bag.Add(Def(ItemName::oak_planks), 32);
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::oak_planks), 5), 0);
    EXPECT_SLOT(bag.GetInventoryItem(0), ItemName::oak_planks, 5);
    // Slot 0 holds 5 and has room for 27 more, so 13 of the 40 come back.
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::oak_planks), 40), 40 - 27);
}

TEST_F(InventoryTest, RemoveTakesFromEverySlotOfTheItem)
{
    Inventory& bag = Bag("bag16");
    Put("bag16", 2, ItemName::arrow, 4);
    Put("bag16", 5, ItemName::stick, 9);
    Put("bag16", 7, ItemName::arrow, 3);
    // The bag holds 4 + 3 = 7 arrows. Asking for 10 empties both slots and returns the missing 3
    // as a negative number; the sticks lying between them are passed over.
    EXPECT_FLOAT_EQ(bag.Remove(Def(ItemName::arrow), -10), -3);
    EXPECT_TRUE(bag.IsEmptySlot(2));
    EXPECT_TRUE(bag.IsEmptySlot(7));
    EXPECT_SLOT(bag.GetInventoryItem(5), ItemName::stick, 9);
    EXPECT_FLOAT_EQ(bag.Remove(Def(ItemName::stick), -4), 0);
    EXPECT_SLOT(bag.GetInventoryItem(5), ItemName::stick, 5);
}

TEST_F(InventoryTest, ChangeItemQuantityRaisesOnlyWhenSomethingChanged)
{
    Inventory& bag = Bag("bag8");
    // A zero change and a removal that finds nothing both leave the bag as it was, so the event
    // count must still be 0 after them.
    EXPECT_FLOAT_EQ(bag.ChangeItemQuantity(Def(ItemName::bow), 0), 0);
    EXPECT_FLOAT_EQ(bag.ChangeItemQuantity(Def(ItemName::stick), -2), -2); // nothing to remove
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 0);
    // A partly successful change still raises the event, once for the whole call and not once per
    // slot filled.
    EXPECT_FLOAT_EQ(bag.ChangeItemQuantity(Def(ItemName::bow), 9), 1); // 8 slots of one bow
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 1);
    EXPECT_FLOAT_EQ(bag.ChangeItemQuantity(Def(ItemName::bow), 2), 2); // full
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 1);
    EXPECT_FALSE(bag.CanAdd(Def(ItemName::bow)));
    // A bow is a full stack by itself, so taking one away empties a slot, and that is what makes
    // room for sticks below.
    EXPECT_FLOAT_EQ(bag.ChangeItemQuantity(Def(ItemName::bow), -1, 3), 0);
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 2);
    EXPECT_TRUE(bag.CanAdd(Def(ItemName::stick)));
}

TEST_F(InventoryTest, SlotOperationsOutsideTheBagDoNothing)
{
    Inventory& bag = Bag("charEquipments");
    // One below the first index, one past the last, and one far outside the four equipment slots.
    for (int index : {-1, 4, 100})
    {
        EXPECT_TRUE(bag.WrongIndex(index));
        // False here doesn't mean the slot is taken. A caller that may hold a bad index has to ask
        // WrongIndex first.
        EXPECT_FALSE(bag.IsEmptySlot(index));
        // Addresses are compared: a bad index yields the shared null item itself, not an equal
        // copy.
        EXPECT_EQ(&bag.GetInventoryItem(index), &InventoryItem::Null());
        // Amounts come back whole, with their sign, so the caller can tell that nothing was moved.
        EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::iron_helmet), 1, index), 1);
        EXPECT_FLOAT_EQ(bag.Remove(-1, index), -1);
        bag.RemoveInventoryItem(index);
        bag.RemoveInventoryItem(index, -1);
    }
    EXPECT_TRUE(bag.IsEmpty());
    EXPECT_EQ(&bag.GetFirstInventoryItem(), &InventoryItem::Null());
    EXPECT_FLOAT_EQ(bag.Remove(-1, 0), -1); // empty slot: unchanged
}

TEST_F(InventoryTest, TotalsCountDefinitionsAndStoredNames)
{
    Inventory& bag = Bag("bag16");
    Put("bag16", 0, ItemName::oak_planks, 3);
    Put("bag16", 4, ItemName::oak_planks, 2);
    Put("bag16", 6, ItemName::birch_planks, 7);
    *bag.GetSlot(9) = InventoryItem(nullptr, ItemName::oak_planks, 5, 1); // not resolved yet
    // 3 + 2 from the resolved slots, plus 5 from slot 9, which is matched by its stored name
    // because it has no definition. The list form below adds 7 birch planks, and stone, of which
    // there is none, adds 0.
    EXPECT_FLOAT_EQ(bag.GetTotalQuantity(ItemName::oak_planks), 10);
    EXPECT_FLOAT_EQ(bag.GetTotalQuantity({ItemName::oak_planks, ItemName::birch_planks, ItemName::stone}),
                    17);
    EXPECT_EQ(bag.GetFirstInventoryItem().itemName, ItemName::oak_planks);
    bag.DeleteAllItems();
    EXPECT_TRUE(bag.IsEmpty());
    EXPECT_FLOAT_EQ(bag.GetInventoryItem(9).durability, 1);
}

TEST_F(InventoryTest, CopiesAndConcatenation)
{
    Put("bag8", 1, ItemName::stick, 4);
    Put("bag16", 0, ItemName::coal, 2);
    // A deep copy keeps the id, the slot count and the names but drops the definitions. Its slots
    // therefore count as empty until definitions are set again, whatever their quantity.
    Inventory copy = Inventory::DeepCopy(Bag("bag8"));
    EXPECT_EQ(copy.Id, "bag8");
    ASSERT_EQ(copy.SlotCount(), 8);
    EXPECT_EQ(copy.GetInventoryItem(1).item, nullptr);
    EXPECT_EQ(copy.GetInventoryItem(1).itemName, ItemName::stick);
    // Writing through the copy must not reach the original, which still has its 4 sticks.
    copy.GetSlot(1)->quantity = 1;
    EXPECT_FLOAT_EQ(At("bag8", 1).quantity, 4);

    // The right bag's slots follow the left's, so slot 0 of bag16 becomes slot 8 here. Unlike a
    // deep copy, the sum keeps the definitions, and the stored slot count in its data grows along
    // with the list.
    const Inventory both = Bag("bag8") + Bag("bag16");
    EXPECT_EQ(both.SlotCount(), 24);
    EXPECT_EQ(both.data.slot, 24);
    EXPECT_EQ(both.GetInventoryItem(8).item, Def(ItemName::coal));
    EXPECT_FLOAT_EQ(both.GetTotalQuantity(ItemName::stick), 4);
}

TEST_F(InventoryTest, AddingByIndexTakesTheItemOnlyIntoAnEmptySlot)
{
    Inventory& bag = Bag("craft4");
    // An empty slot takes on the item and its durability. The second pickaxe is refused because
    // the slot already holds a full stack of one, and the amount is returned.
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::iron_pickaxe), 1, 2), 0);
    EXPECT_FLOAT_EQ(At("craft4", 2).durability, 250);
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::iron_pickaxe), 1, 2), 1);
    // The slot's item is not checked: the amount lands on what is there.
    EXPECT_FLOAT_EQ(bag.Add(Def(ItemName::stick), 1, 2), 1);
    EXPECT_SLOT(At("craft4", 2), ItemName::iron_pickaxe, 1);
}

} // namespace
