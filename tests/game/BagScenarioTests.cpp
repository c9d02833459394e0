// A first game played through the operations the screens and the runner use:
// the starting kit, picking up logs, planks, sticks and a crafting table in
// the 2 by 2 grid, then a save and a restart that keep everything.
#include "BagFixture.h"

#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Managers/GameStateHooks.h"
#include "game/Managers/ManagerData.h"
#include "game/World/PlayerInventory.h"
#include "game/World/WorldBagHooks.h"
#include "platform/stage/storage/JsonCodec.h"

namespace
{
using Engine::Manager::ManagerCraft;
using Engine::Manager::ServiceLocator;
using enum World::ItemName;

class BagScenarioTest : public BagTest
{
protected:
    void Tap(const std::string& bag, int slot) { inventory->RegisterToSwap(bag, slot); }
    void CraftGrid()
    {
        auto* craft = ServiceLocator::GetService<ManagerCraft>();
        craft->ShowPreview(Bag("craft4"));
        ASSERT_TRUE(craft->OnButtonCraftPressed(Bag("craft4")));
    }
};

TEST_F(BagScenarioTest, FirstCraftsSurviveASaveAndARestart)
{
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    data->PrepareForNewGame();
    Managers::PrepareBagsForNewGame();
    World::WorldBagHooks::OnWorldInitialized();
    EXPECT_SLOT(At("bag8", 0), torch, 1);
    EXPECT_SLOT(At("bag8", 4), wooden_pickaxe, 1);

    World::PlayerInventory::PickUpItem(Def(oak_log), 2);
    EXPECT_SLOT(At("bag8", 5), oak_log, 2);
    for (int i = 0; i < 2; ++i)
    {
        Tap("bag8", 5);
        Tap("craft4", 0);
        CraftGrid();
    }
    // The second crafting empties the logs' slot before its planks arrive, so they land there.
    EXPECT_SLOT(At("bag8", 5), oak_planks, 4);
    EXPECT_SLOT(At("bag8", 6), oak_planks, 4);
    Tap("bag8", 5);
    Tap("craft4", 0);
    Tap("craft4", 1);
    inventory->CancelSwapItem();
    CraftGrid();
    EXPECT_SLOT(At("bag8", 7), stick, 4);
    Tap("bag8", 6);
    for (int i = 0; i < 4; ++i)
        Tap("craft4", i);
    CraftGrid();
    EXPECT_SLOT(At("bag8", 5), oak_planks, 2);
    EXPECT_SLOT(At("bag8", 6), crafting_table, 1);

    // Going to the background saves the bags, then the player data.
    Managers::SaveBagsIfRegistered();
    data->Save();
    Restart();
    ServiceLocator::GetService<Managers::ManagerData>()->continueGame = true;
    World::WorldBagHooks::OnWorldInitialized();
    const World::ItemName hotbar[] = {torch,      fishing_rod,    bow,  wooden_sword, wooden_pickaxe,
                                      oak_planks, crafting_table, stick};
    const float amounts[] = {1, 1, 1, 1, 1, 2, 1, 4};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_SLOT(At("bag8", i), hotbar[i], amounts[i]);
        EXPECT_EQ(At("bag8", i).item, Def(hotbar[i]));
    }
    EXPECT_TRUE(Bag("craft4").IsEmpty());

    Stage::Json state = Stage::Json::object();
    Managers::AddToState(state);
    EXPECT_EQ(state["bags"]["bag8"][6],
              Stage::Json::parse(R"({"itemName":"crafting_table","quantity":1.0,"durability":9999.0})"));
    EXPECT_EQ(state["bags"]["craft9"].size(), 10u);
}

} // namespace
