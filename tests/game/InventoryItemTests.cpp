// One bag slot: the stack rule by type and the signed quantity arithmetic.
#include "game/World/InventoryItem.h"

#include "ItemFixtures.h"

#include <gtest/gtest.h>

namespace
{
using Fixtures::Def;
using World::InventoryItem;
using World::ItemName;

// Pairs the catalogue's definition with its own name, so the two agree. A test that needs them to
// disagree calls the constructor directly.
InventoryItem Slot(ItemName name, float quantity, float durability = 5)
{
    return InventoryItem(Def(name), name, quantity, durability);
}

TEST(InventoryItem, StackLimitFollowsTypeAndTheSingleStackTools)
{
    // The wooden pickaxe stacks to 32 while the stone, iron, golden and diamond ones stop at 1, so
    // the limit can't be derived from being a pickaxe. A null definition gets the same 32 as plain
    // goods.
    const struct
    {
        ItemName name;
        int stack;
    } cases[] = {
        {ItemName::oak_planks, 32},     {ItemName::apple, 32},        {ItemName::wooden_sword, 1},
        {ItemName::iron_helmet, 1},     {ItemName::diamond_boots, 1}, {ItemName::bow, 1},
        {ItemName::fishing_rod, 1},     {ItemName::stone_pickaxe, 1}, {ItemName::golden_pickaxe, 1},
        {ItemName::diamond_pickaxe, 1}, {ItemName::iron_pickaxe, 1},  {ItemName::wooden_pickaxe, 32},
        {ItemName::stick, 32},          {ItemName::Feather, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InventoryItem::GetStack(Def(c.name)), c.stack) << ToString(c.name);
    EXPECT_EQ(InventoryItem::GetStack(nullptr), 32);
}

TEST(InventoryItem, QuantityAddsUpToTheStackAndReturnsTheRest)
{
    // The slot keeps what fits and the call returns the rest: 30 + 5 = 35 cobblestone leaves 32
    // and returns 3. The limit is the item's own, so a second bow comes straight back while a
    // second wooden pickaxe stays.
    const struct
    {
        ItemName name;
        float start, change, left, result;
    } cases[] = {
        {ItemName::cobblestone, 30, 5, 32, 3},  {ItemName::cobblestone, 30, 2, 32, 0},
        {ItemName::cobblestone, 0, 40, 32, 8},  {ItemName::bow, 1, 1, 1, 1},
        {ItemName::wooden_pickaxe, 1, 1, 2, 0}, {ItemName::arrow, 5, -3, 2, 0},
    };
    for (const auto& c : cases)
    {
        InventoryItem s = Slot(c.name, c.start);
        EXPECT_FLOAT_EQ(s.Quantity(c.change), c.result)
            << ToString(c.name) << " " << c.start << " " << c.change;
        EXPECT_FLOAT_EQ(s.quantity, c.left);
        EXPECT_EQ(s.itemName, c.name);
    }
}

TEST(InventoryItem, RemovingAllOrMoreClearsTheSlotAndReportsTheShortfall)
{
    // Two arrows are asked for five: 2 - 5 = -3, so the slot is cleared and the negative remainder
    // is returned. Taking exactly two clears it as well, with 0 returned.
    for (const auto& [ask, result] : {std::pair{-5.0f, -3.0f}, std::pair{-2.0f, 0.0f}})
    {
        InventoryItem s = Slot(ItemName::arrow, 2, 7);
        EXPECT_FLOAT_EQ(s.Quantity(ask), result);
        EXPECT_EQ(s.item, nullptr);
        EXPECT_EQ(s.itemName, ItemName::unknown);
        EXPECT_FLOAT_EQ(s.quantity, 0);
        // Clearing resets durability to 1; the 7 the slot started with is not kept.
        EXPECT_FLOAT_EQ(s.durability, 1);
    }
    InventoryItem s = Slot(ItemName::arrow, 4);
    EXPECT_FLOAT_EQ(s.Remove(3), 0); // magnitude of a positive argument
    EXPECT_FLOAT_EQ(s.quantity, 1);
    // One arrow is left at this point, so two of the three asked for are missing.
    EXPECT_FLOAT_EQ(s.Remove(-3), -2);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(InventoryItem, EmptinessNeedsQuantityNameAndDefinition)
{
    // These three slots each break one condition and meet the other two, which shows that a single
    // failure is enough to make a slot empty.
    EXPECT_TRUE(InventoryItem(Def(ItemName::stone), ItemName::unknown, 3, 1).IsEmpty());
    EXPECT_TRUE(InventoryItem(nullptr, ItemName::stone, 3, 1).IsEmpty());
    EXPECT_TRUE(Slot(ItemName::stone, 0).IsEmpty());
    EXPECT_FALSE(Slot(ItemName::stone, 1).IsEmpty());

    // Building from a name alone looks nothing up: the definition stays null and durability is 0,
    // unlike the shared null item, whose durability is 1.
    const InventoryItem named(ItemName::stone);
    EXPECT_EQ(named.item, nullptr);
    EXPECT_FLOAT_EQ(named.durability, 0);
    const InventoryItem& null = InventoryItem::Null();
    EXPECT_TRUE(null.IsEmpty());
    EXPECT_FLOAT_EQ(null.durability, 1);
}

TEST(InventoryItem, EqualityLooksAtTheDefinitionOnly)
{
    EXPECT_EQ(Slot(ItemName::stone, 3, 1), Slot(ItemName::stone, 30, 9));
    EXPECT_NE(Slot(ItemName::stone, 3), Slot(ItemName::cobblestone, 3));
    // Neither side has a definition, and that makes them equal although one of them was given a
    // name.
    EXPECT_TRUE(InventoryItem().Equals(InventoryItem(ItemName::stone)));
    EXPECT_EQ(Slot(ItemName::stone, 1).GetHashCode(), Slot(ItemName::stone, 2).GetHashCode());

    InventoryItem a = Slot(ItemName::stone, 3, 1), b = Slot(ItemName::bow, 1, 200);
    // Taken before the swap, so it shows that a clone keeps its contents when the slot it came
    // from changes.
    const InventoryItem copy = a.Clone();
    InventoryItem::Swap(a, b);
    EXPECT_EQ(a.itemName, ItemName::bow);
    EXPECT_FLOAT_EQ(a.durability, 200);
    EXPECT_EQ(b.itemName, ItemName::stone);
    EXPECT_FLOAT_EQ(b.quantity, 3);
    EXPECT_EQ(copy.itemName, ItemName::stone);
}

} // namespace
