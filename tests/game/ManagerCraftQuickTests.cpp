// Quick crafting: stations in reach, ingredients counted over the hot-bar and
// backpack, the preview's assignment of units (family order), and crafting.
#include "BagFixture.h"

#include "game/Engine/Controller/ControllerBlock.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"

namespace
{
using Engine::Controller::ControllerBlock;
using Engine::Manager::CraftTag;
using Engine::Manager::ManagerCraftQuick;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using World::ItemName;
using enum World::ItemName;

// Adds a quick-craft service and a block registry to the bags that BagTest sets up. Both pointers
// are borrowed, the first from the service locator and the second from a component on a scene
// object, so the fixture deletes neither.
class QuickCraftTest : public BagTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use its host.
        BagTest::SetUp();
        quick = ServiceLocator::GetService<ManagerCraftQuick>();
        blocks = host->Scenes().ActiveScene().CreateObject("blocks")->AddComponent<ControllerBlock>();
    }
    // Gives the active scene a block object at a world position and registers it under its kind.
    // The reach checks measure to objects registered this way.
    Stage::GameObject* Place(ItemName kind, glm::vec3 at)
    {
        auto* o = host->Scenes().ActiveScene().CreateObject(ToString(kind));
        o->GetTransform().SetPosition(at);
        blocks->Add(kind, o);
        return o;
    }
    // Sums the hot-bar and the backpack only, so units shown in a working bag are not counted as
    // carried.
    float Carried(ItemName n) { return Bag("bag8").GetTotalQuantity(n) + Bag("bag16").GetTotalQuantity(n); }

    ManagerCraftQuick* quick = nullptr;
    ControllerBlock* blocks = nullptr;
};

// IsNear answers from flags that PrepareForCraftMenu works out, so each new position of the table
// or the player is followed by that call before IsNear is asked again. NearMachine is asked
// without it. Craft4 and None are in reach before any station has been placed.
TEST_F(QuickCraftTest, StationsInReach)
{
    player.position = {5, 0, 5};
    EXPECT_TRUE(quick->IsNear(CraftTag::Craft4));
    EXPECT_TRUE(quick->IsNear(CraftTag::None));
    quick->PrepareForCraftMenu();
    EXPECT_FALSE(quick->IsNear(CraftTag::Craft9));
    EXPECT_FALSE(quick->IsNear(CraftTag::Furnace));

    // Seen from x = 5 the table is 9.9 away and in reach. Moving the player to x = 4.9 makes it
    // 10, which is already too far: the limit itself does not belong to the reach.
    Place(crafting_table, {5 + 9.9f, 0, 5});
    quick->PrepareForCraftMenu();
    EXPECT_TRUE(quick->IsNear(CraftTag::Craft9));
    EXPECT_FALSE(quick->IsNear(CraftTag::Furnace));
    player.position = {5 - 0.1f, 0, 5}; // exactly 10 away
    quick->PrepareForCraftMenu();
    EXPECT_FALSE(quick->IsNear(CraftTag::Craft9));

    // The player stands at (4.9, 0, 5), so the furnace is about 7.6 away: the root of 24.01 + 9 +
    // 25.
    Place(furnace, {0, 3, 0});
    EXPECT_TRUE(quick->NearMachine(furnace));
    Stage::LogCapture log;
    // A kind that is no station answers false like a station out of reach, but also leaves an
    // error line.
    EXPECT_FALSE(quick->NearMachine(chest));
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "my log: chest is not machine"), 1u);
    // Without a player there is no position to measure from, and the furnace that was in reach a
    // moment ago no longer is.
    ServiceLocator::RemoveService<World::IPlayer>(&player);
    EXPECT_FALSE(quick->NearMachine(furnace));
}

// CanCraft wants two things at once, the station's flag and enough units over both bags together.
// SetNear sets the flag directly, so no block has to be placed here.
TEST_F(QuickCraftTest, RecipesNeedTheirStationAndEveryIngredientCarried)
{
    Put("bag16", 0, oak_planks, 2);
    Put("bag8", 3, stick, 1);
    EXPECT_TRUE(quick->CanCraft(stick));
    EXPECT_FALSE(quick->CanCraft(wooden_sword)); // the table is not in reach
    // With the table in reach the sword works from one stick in the hot-bar and two planks in the
    // backpack.
    quick->SetNear(CraftTag::Craft9, true);
    EXPECT_TRUE(quick->CanCraft(wooden_sword));
    EXPECT_FALSE(quick->CanCraft(wooden_pickaxe)); // 2 sticks, 3 planks
    Put("bag16", 2, sand, 1);
    Put("bag16", 3, coal, 1);
    // Sand and coal are both carried by now, so only the furnace flag is lacking.
    EXPECT_FALSE(quick->CanCraft(glass));
    quick->SetNear(CraftTag::Furnace, true);
    EXPECT_TRUE(quick->CanCraft(glass));
    EXPECT_FALSE(quick->CanCraft(dirt_block)); // no recipe
    // The recipe's single cells are added up per ingredient. Planks stay under their family tag,
    // so units of different woods can fill the same three.
    EXPECT_EQ(ManagerCraftQuick::MergeResource(*quick->GetRecipe(wooden_pickaxe)),
              (std::map<ItemName, int>{{TagPlanks, 3}, {stick, 2}}));
}

TEST_F(QuickCraftTest, SticksFromTwoPlanksInTheBackpack)
{
    // One stack of two lies in a single slot, yet the preview spreads it as one unit in each of
    // two grid cells.
    Put("bag16", 6, oak_planks, 2);
    quick->Preview(stick);
    EXPECT_EQ(quick->Target(), stick);
    EXPECT_EQ(quick->PreviewStation(), CraftTag::Craft4);
    auto* tmp = quick->TmpInventory();
    ASSERT_NE(tmp, nullptr);
    // The working bag goes with the recipe's station. For this one, cells 0 to 3 are the grid and
    // slot 4 holds the result.
    EXPECT_EQ(tmp->Id, "TmpCraft4");
    EXPECT_SLOT(tmp->GetInventoryItem(0), oak_planks, 1);
    EXPECT_SLOT(tmp->GetInventoryItem(1), oak_planks, 1);
    EXPECT_SLOT(tmp->GetInventoryItem(4), stick, 4);
    EXPECT_EQ(raised.back(), MyEventID::UpdateInventory);

    // Crafting takes the planks, puts the sticks in the first free hot-bar slot, empties the
    // working bag and resets the choice. The reset target is why the second press below returns
    // false.
    EXPECT_TRUE(quick->Craft());
    EXPECT_FLOAT_EQ(Carried(oak_planks), 0);
    EXPECT_SLOT(At("bag8", 0), stick, 4);
    EXPECT_TRUE(tmp->IsEmpty());
    EXPECT_EQ(quick->Target(), unknown);
    EXPECT_TRUE(quick->UsedResources().empty());
    EXPECT_FALSE(quick->Craft()); // a craft needs a new preview
}

TEST_F(QuickCraftTest, AFamilyIsDrawnInItsOwnOrderNotInSlotOrder)
{
    // Birch comes first in the bags, acacia first in the family: acacia is used.
    Put("bag8", 0, birch_planks, 2);
    Put("bag16", 0, acacia_planks, 2);
    quick->Preview(stick);
    // The used units are listed under the concrete item, not under the family tag the recipe asks
    // for.
    EXPECT_EQ(quick->UsedResources(), (std::map<ItemName, float>{{acacia_planks, 2}}));
    ASSERT_TRUE(quick->Craft());
    EXPECT_FLOAT_EQ(Carried(acacia_planks), 0);
    EXPECT_FLOAT_EQ(Carried(birch_planks), 2);
}

// The table takes four planks. Birch precedes oak in the family, so the three birch go first and
// the fourth unit comes from the oak, which lands in the last grid cell.
TEST_F(QuickCraftTest, UnitsSpillToTheNextFamilyMemberWhenOneRunsOut)
{
    Put("bag8", 0, birch_planks, 3);
    Put("bag16", 5, oak_planks, 1);
    quick->Preview(crafting_table);
    EXPECT_EQ(quick->UsedResources(), (std::map<ItemName, float>{{birch_planks, 3}, {oak_planks, 1}}));
    EXPECT_SLOT(quick->TmpInventory()->GetInventoryItem(3), oak_planks, 1);
    ASSERT_TRUE(quick->Craft());
    EXPECT_FLOAT_EQ(Carried(birch_planks), 0);
    EXPECT_FLOAT_EQ(Carried(oak_planks), 0);
    EXPECT_FLOAT_EQ(Carried(crafting_table), 1);
}

TEST_F(QuickCraftTest, WithoutEnoughTheButtonDoesNothingButThePreviewShows)
{
    Put("bag8", 0, oak_planks, 1);
    quick->Preview(stick);
    // One plank is short of two, so the target stays unknown and Craft refuses without taking
    // anything. The working bag is filled all the same, for display.
    EXPECT_EQ(quick->Target(), unknown);
    EXPECT_SLOT(quick->TmpInventory()->GetInventoryItem(0), oak_planks, 1);
    EXPECT_SLOT(quick->TmpInventory()->GetInventoryItem(1), acacia_planks, 1); // a stand-in of the family
    EXPECT_FALSE(quick->Craft());
    EXPECT_FLOAT_EQ(Carried(oak_planks), 1);
    EXPECT_FLOAT_EQ(Carried(stick), 0);
}

// The preview's assignment does not bind the craft. It was made with oak, yet Craft draws from the
// bags as they are at the press and takes the two spruce planks.
TEST_F(QuickCraftTest, CraftingTakesWhatTheBagsHoldWhenTheButtonIsPressed)
{
    Put("bag8", 0, oak_planks, 2);
    quick->Preview(stick);
    // The planks are swapped for others between the preview and the button.
    Bag("bag8").RemoveInventoryItem(0);
    Put("bag8", 1, spruce_planks, 2);
    ASSERT_TRUE(quick->Craft());
    EXPECT_FLOAT_EQ(Carried(spruce_planks), 0);
    EXPECT_FLOAT_EQ(Carried(stick), 4);
}

TEST_F(QuickCraftTest, WithFullBagsTheResultIsThrownBeforeTheIngredientsAreTaken)
{
    // Every slot of both bags is occupied, the last one by the planks themselves. Had the planks
    // been taken first, slot 15 would have been free for the sticks and nothing would have been
    // thrown.
    for (int i = 0; i < 8; ++i)
        Put("bag8", i, cobblestone, 32);
    for (int i = 0; i < 15; ++i)
        Put("bag16", i, dirt_block, 32);
    Put("bag16", 15, oak_planks, 2);
    quick->Preview(stick);
    ASSERT_TRUE(quick->Craft());
    ASSERT_EQ(player.thrown.size(), 1u);
    EXPECT_SLOT(player.thrown[0], stick, 4);
    EXPECT_TRUE(Bag("bag16").IsEmptySlot(15));
}

// Runs without the bag fixture on a host of its own, so it resets the service locator at both ends
// to keep its services apart from other tests.
TEST(ControllerBlockRegistry, AddsOnceRemovesAndSkipsDestroyedObjects)
{
    Engine::Manager::ServiceLocator::Reset();
    Stage::Host host;
    auto& scene = host.Scenes().ActiveScene();
    auto* controllerObject = scene.CreateObject("controller");
    auto* controller = controllerObject->AddComponent<ControllerBlock>();
    // Adding the component is enough to make it available as a service.
    EXPECT_EQ(ServiceLocator::GetService<ControllerBlock>(), controller);
    EXPECT_TRUE(controller->GetBlocks(furnace).empty());

    auto* a = scene.CreateObject("a");
    auto* b = scene.CreateObject("b");
    controller->Add(chest, a);
    // The same object added twice under one kind counts once: three calls, two entries.
    controller->Add(chest, a);
    controller->Add(chest, b);
    EXPECT_EQ(controller->GetBlocks(chest).size(), 2u);
    controller->Remove(chest, a);
    // Removing an object from a kind it was not added under changes nothing, and b stays listed as
    // a chest.
    controller->Remove(furnace, b);
    ASSERT_EQ(controller->GetBlocks(chest).size(), 1u);
    EXPECT_EQ(controller->GetBlocks(chest)[0].Get(), b);

    // Destroying a block does not shorten the list. The entry stays and its handle reads as none,
    // so whoever walks the list must test each handle before using it.
    Stage::GameObject::DestroyImmediate(b);
    ASSERT_EQ(controller->GetBlocks(chest).size(), 1u);
    EXPECT_FALSE(controller->GetBlocks(chest)[0]); // gone: reads as none
    // Destroying the object that carries the controller also withdraws the service.
    Stage::GameObject::DestroyImmediate(controllerObject);
    EXPECT_FALSE(ServiceLocator::ServiceAvailable<ControllerBlock>());
    Engine::Manager::ServiceLocator::Reset();
}

// A new game deletes the working bags; the choice of the game before does not carry over.
TEST_F(QuickCraftTest, AfterANewGameNothingIsCraftedUntilTheNewGameChooses)
{
    Put("bag16", 0, oak_planks, 2);
    quick->Preview(stick);
    ASSERT_NE(quick->TmpInventory(), nullptr);

    inventory->PrepareForNewGame();
    // The same planks are put back, so the missing choice is the only thing that can stop the
    // craft below.
    Put("bag16", 0, oak_planks, 2);
    EXPECT_EQ(quick->TmpInventory(), nullptr);
    EXPECT_EQ(ToString(quick->Target()), "unknown");
    EXPECT_FALSE(quick->Craft());
    EXPECT_SLOT(At("bag16", 0), oak_planks, 2);
    EXPECT_TRUE(Bag("bag8").IsEmpty());

    // A choice made in this game crafts; a working bag removed meanwhile is simply not there to clear.
    quick->Preview(stick);
    inventory->RemoveInventory("TmpCraft4");
    EXPECT_EQ(quick->TmpInventory(), nullptr);
    EXPECT_TRUE(quick->Craft());
    EXPECT_SLOT(At("bag8", 0), stick, 4);
    EXPECT_TRUE(Bag("bag16").IsEmptySlot(0));
}

} // namespace
