// The player's bag operations and the starting kit of a new game.
#include "BagFixture.h"

#include "game/Managers/ManagerData.h"
#include "game/World/PlayerInventory.h"
#include "game/World/WorldBagHooks.h"
#include "platform/stage/core/Delegate.h"
#include "platform/stage/core/Log.h"

namespace
{
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using World::InventoryItem;
using World::PlayerInventory;
using enum World::ItemName;

using PlayerInventoryTest = BagTest;

TEST_F(PlayerInventoryTest, AddsToTheHotBarThenTheBackpackThenThrows)
{
    // A missing definition adds nothing and returns false, even with a positive quantity.
    EXPECT_FALSE(PlayerInventory::AddInventoryItem(nullptr, 3));
    // The eight hot bar slots take 32 arrows each, 256 of the 266, so the last 10 start the
    // backpack at its slot 0.
    EXPECT_TRUE(PlayerInventory::AddInventoryItem(Def(arrow), 8 * 32 + 10));
    EXPECT_EQ(player.selected, 0); // nothing was selected: slot 0 is, and is shown
    EXPECT_EQ(player.shown, 1);
    EXPECT_SLOT(At("bag16", 0), arrow, 10);

    // Selecting slot 4 lets the last check show that adding moves the selection only when there
    // was none.
    player.selected = 4;
    // The backpack already holds 10 arrows, so it has room for 22 + 15 * 32 = 502 of these 512.
    // The other 10 are thrown as one stack, and the result is false because not everything was
    // stored.
    EXPECT_FALSE(PlayerInventory::AddInventoryItem(Def(arrow), 16 * 32));
    ASSERT_EQ(player.thrown.size(), 1u);
    EXPECT_SLOT(player.thrown[0], arrow, 10);
    EXPECT_EQ(player.selected, 4);

    // No player controller to throw it: the rest is dropped, with a line saying so.
    player.canThrow = false;
    // Both bags are now full of arrows, so the apples find no slot and no stack to join.
    Stage::LogCapture log;
    EXPECT_FALSE(PlayerInventory::AddInventoryItem(Def(apple), 2));
    EXPECT_EQ(log.Count("dropped"), 1u);
}

TEST_F(PlayerInventoryTest, PickUpPlaysTheSoundOnlyForSomething)
{
    PlayerInventory::PickUpItem(Def(apple), 0);
    PlayerInventory::PickUpItem(nullptr, 3);
    EXPECT_EQ(player.pickupSounds, 0);
    PlayerInventory::PickUpItem(Def(apple), 3);
    EXPECT_EQ(player.pickupSounds, 1);
    EXPECT_SLOT(At("bag8", 0), apple, 3);
}

TEST_F(PlayerInventoryTest, ConsumingTheSelectedItem)
{
    Stage::LogCapture log;
    EXPECT_EQ(PlayerInventory::ConsumeItem().itemName, unknown); // nothing selected
    Put("bag8", 2, torch, 2);
    player.selected = 2;
    raised.clear();
    const InventoryItem first = PlayerInventory::ConsumeItem();
    // The returned item is the stack as it was before the call, hence 2 here while the slot is
    // already down to 1.
    EXPECT_SLOT(first, torch, 2);
    EXPECT_SLOT(At("bag8", 2), torch, 1);
    EXPECT_EQ(player.selected, 2);
    EXPECT_SLOT(PlayerInventory::ConsumeItem(), torch, 1);
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(2));
    // Using up the last unit clears the selection along with the slot.
    EXPECT_EQ(player.selected, -1);
    // One event for each call that took something; the call with nothing selected came before
    // raised was cleared.
    EXPECT_EQ(Count(MyEventID::UpdateInventory), 2);
    // The line is logged on entry to the empty call too, which makes three.
    EXPECT_EQ(log.Count("mylog: reduces one unit from player inventory"), 3u);

    Put("bag8", 5, oak_fence, 1);
    // Slot 1 is empty and the fence lies in slot 5, so the item is found by its definition and not
    // by the selection.
    player.selected = 1;
    EXPECT_SLOT(PlayerInventory::ConsumeItem(Def(oak_fence)), oak_fence, 1);
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(5));
    EXPECT_EQ(player.selected, -1);
    EXPECT_EQ(PlayerInventory::ConsumeItem(Def(oak_fence)).itemName, unknown);
}

class StartingKitTest : public BagTest
{
protected:
    // Only prepares the services and subscribes the hook; the kit arrives when the test invokes
    // worldInitialized.
    void NewGame()
    {
        auto* data = ServiceLocator::GetService<Managers::ManagerData>();
        data->PrepareForNewGame();
        inventory->PrepareForNewGame();
        worldInitialized.Add(Stage::Delegate<void()>::Function(&World::WorldBagHooks::OnWorldInitialized));
    }
    Stage::Event<void()> worldInitialized; // stands for the voxel world's event
};

TEST_F(StartingKitTest, ANewGameGetsTheKitInHotBarSlotsZeroToFour)
{
    NewGame();
    worldInitialized.Invoke();
    const World::ItemName kit[] = {torch, fishing_rod, bow, wooden_sword, wooden_pickaxe};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_SLOT(At("bag8", i), kit[i], 1);
        EXPECT_FLOAT_EQ(At("bag8", i).durability, static_cast<float>(Def(kit[i])->durability));
    }
    EXPECT_TRUE(Bag("bag8").IsEmptySlot(5));
    EXPECT_TRUE(Bag("bag16").IsEmpty());
    EXPECT_EQ(player.selected, 0);
}

TEST_F(StartingKitTest, AContinuedGameOrALaterDayGetsNothing)
{
    // The two conditions are tried one at a time: first a continued game, then, with that flag
    // cleared again, day 2 alone.
    NewGame();
    ServiceLocator::GetService<Managers::ManagerData>()->continueGame = true;
    worldInitialized.Invoke();
    EXPECT_TRUE(Bag("bag8").IsEmpty());
    ServiceLocator::GetService<Managers::ManagerData>()->continueGame = false;
    ServiceLocator::GetService<Managers::ManagerData>()->day = 2;
    worldInitialized.Invoke();
    EXPECT_TRUE(Bag("bag8").IsEmpty());
}

TEST_F(StartingKitTest, TheWorldsEventResolvesStoredSlotsAndRedraws)
{
    settings->SetString("TotalDataItems", "bag8;");
    settings->SetString("Inventorybag8",
                        R"({"slot":8,"inventoryItems":[{"itemName":137,"quantity":1,"durability":3}]})");
    settings->Flush();
    Restart();
    // A day after the first keeps the starting kit out of this test.
    ServiceLocator::GetService<Managers::ManagerData>()->day = 4;
    *Bag("bag8").GetSlot(0) = InventoryItem(nullptr, wooden_pickaxe, 1, 3);
    raised.clear();
    World::WorldBagHooks::OnWorldInitialized();
    // The slot held a name but no definition. The hook fills in the definition and keeps the
    // stored durability of 3.
    EXPECT_EQ(At("bag8", 0).item, Def(wooden_pickaxe));
    EXPECT_FLOAT_EQ(At("bag8", 0).durability, 3);
    EXPECT_EQ(raised, std::vector<MyEventID>{MyEventID::UpdateInventory});
}

} // namespace
