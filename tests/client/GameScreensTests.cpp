// The game's screens as the window shows them: the HUD shows the game's own
// figures (the player's bags, health and hunger, the coins, the day and the
// world's clock), no widget of it covers another at a desktop's or a phone's
// size, and a click on a slot of the bag screen goes through the bag views.
// And the crack on the crosshair's block is the world's count of damage.
#include "NewGameFixture.h"

#include "game/Client/ClientSession.h"
#include "game/Client/StoreConfirm.h"
#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/PopupBag.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/CraftMenu.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "game/Voxmire/UI/PopupQuickCraft.h"
#include "platform/phone/DesktopStore.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayFirstPersonController.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace Voxmire::Client;
using Engine::Defines::BagName;
using Engine::Manager::ServiceLocator;

namespace
{
// A new game in a data folder of its own, on the manual clock.
struct NewGame : ClientTests::NewGame
{
    // The reference points into the running session, so it must not be kept past TearDown, which
    // destroys the app.
    Voxel::World& World() { return app->Session().GetGameWorld()->GetWorld(); }
};

// The defaults mean "hidden, no picture", which is what Icon hands back when the slot has no icon
// widget.
struct IconShown
{
    bool shown = false;
    std::string sprite;
};

// Reads the "Icon" child of a slot by its path. A missing widget is recorded as a failure here, so
// a caller that expects a hidden icon cannot pass just because the path is wrong.
IconShown Icon(Stage::EventSystem& events, const std::string& slot)
{
    auto* o = events.Find(slot + "/Icon");
    EXPECT_NE(o, nullptr) << slot;
    if (o == nullptr) return {};
    const auto* image = o->GetComponent<Stage::Image>();
    return {image->Enabled(), image->sprite};
}

// A missing widget gives "?", which equals no number, so the caller's comparison fails instead of
// a null pointer being followed.
std::string Count(Stage::EventSystem& events, const std::string& slot)
{
    auto* o = events.Find(slot + "/Count");
    return o ? o->GetComponent<Stage::Text>()->text : "?";
}

// Counts the active widgets of a numbered row, such as Heart0 to Heart9. ActiveInHierarchy also
// takes the parents into account, and a number without a widget counts as not shown.
int Shown(Stage::EventSystem& events, const char* row)
{
    int n = 0;
    for (int i = 0; i < 10; ++i)
        if (auto* o = events.Find("UiGamePlay/" + std::string(row) + std::to_string(i)); o && o->ActiveInHierarchy()) ++n;
    return n;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a from 0
// to 10 and b starting at 10, b.x < a.x + a.width is 10 < 10, which is false.
bool Overlap(const Stage::Rect& a, const Stage::Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
} // namespace

TEST_F(NewGame, TheHudShowsThePlayersOwnBagsAndFigures)
{
    auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto* hotbar = bags->GetInventory(BagName::Bag8);
    // The bag is emptied first, so that slot 2 is the only one filled and the empty slots checked
    // below really hold nothing.
    hotbar->DeleteAllItems();
    ASSERT_EQ(hotbar->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::cobblestone), 20, 2), 0.0f);
    data->coin = 123;
    data->day = 4;
    auto& player = app->Session().GetGamePlayer()->PlayerController();
    player.health->SetCurrentHealth(7);
    player.hunger->SetCurrentHunger(5);
    World().Clock().SetTimeOfDay(7.5f);
    // The coins and the day are plain field writes, which announce nothing by themselves. The test
    // therefore raises the update events before it runs a frame.
    auto* events_ = ServiceLocator::GetService<Engine::Manager::ManagerEvent>();
    for (auto id : {Engine::Manager::MyEventID::UpdateCoin, Engine::Manager::MyEventID::UpdateInventory,
                    Engine::Manager::MyEventID::UpdateHeath, Engine::Manager::MyEventID::UpdateHungry})
        events_->DispatcherListener(id);
    app->Host().Step(1.0 / 60);
    // The frame above lets time pass, which may move the clock on. Setting it again and stepping
    // by zero seconds makes the HUD write its text from exactly 7.5 hours, that is 07:30.
    World().Clock().SetTimeOfDay(7.5f);
    app->Host().Step(0);

    Stage::EventSystem events(app->Host());
    EXPECT_TRUE(Icon(events, "UiGamePlay/Hotbar/Slot2").shown);
    EXPECT_EQ(Icon(events, "UiGamePlay/Hotbar/Slot2").sprite, "cobblestone");
    EXPECT_EQ(Count(events, "UiGamePlay/Hotbar/Slot2"), "20");
    for (int i : {0, 1, 3, 7})
        EXPECT_FALSE(Icon(events, "UiGamePlay/Hotbar/Slot" + std::to_string(i)).shown) << i;
    // Half of 7 is 3.5 and half of 5 is 2.5. The expected 4 and 2 are those halves rounded to the
    // nearest even number, so a HUD that rounds every half up would fail on the food row.
    EXPECT_EQ(Shown(events, "Heart"), 4);
    EXPECT_EQ(Shown(events, "Food"), 2);
    EXPECT_EQ(events.Find("UiGamePlay/TxtCoin")->GetComponent<Stage::Text>()->text, "123");
    EXPECT_EQ(events.Find("UiGamePlay/DayTime")->GetComponent<Stage::Text>()->text, "Day: 4\nTime:07:30");
}

TEST_F(NewGame, NoWidgetOfTheHudCoversAnotherOnADesktopOrAPhone)
{
    Stage::EventSystem events(app->Host());
    Stage::GameObject* hud = events.Find("UiGamePlay");
    ASSERT_NE(hud, nullptr);
    // The sizes are a 16:9 desktop, a wide 20:9 phone and a 4:3 screen, so widgets anchored to
    // opposite edges are tried both far apart and close together.
    for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f}, std::pair{1024.0f, 768.0f}})
    {
        events.SetScreenSize(w, h);
        std::vector<std::pair<std::string, Stage::Rect>> rects;
        // Only the HUD's direct children are compared. A widget nested in another, such as a slot
        // in the hotbar, naturally lies over its parent and would be reported as covering it.
        for (auto* child : hud->GetTransform().Children())
        {
            auto& o = child->GetGameObject();
            if (o.name == "Warning") continue; // the damage flash lies over everything, for half a second
            if (auto* rect = o.GetComponent<Stage::RectTransform>()) rects.emplace_back(o.name, rect->ScreenRect());
        }
        // Without this the loops below would pass on a HUD with few or no widgets.
        ASSERT_GT(rects.size(), 30u);
        for (std::size_t i = 0; i < rects.size(); ++i)
        {
            const auto& r = rects[i].second;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
                << rects[i].first << " leaves the screen at " << w << "x" << h;
            // Starting at i + 1 tests each pair once and never a widget against itself.
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(r, rects[j].second))
                    << rects[i].first << " covers " << rects[j].first << " at " << w << "x" << h;
        }
    }
}

TEST_F(NewGame, EveryScreensPanelFitsADesktopATabletAndAPhone)
{
    Stage::EventSystem events(app->Host());
    for (const char* popup : {"PopupBag", "PopupChest", "PopupQuickCraft"})
    {
        Voxmire::UI::OpenPopup(popup, std::string(popup) == "PopupChest" ? "chest1" : "");
        for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f}, std::pair{1024.0f, 768.0f},
                                   std::pair{1080.0f, 1920.0f}})
        {
            // The size is set on both sides of the frame: before, so the popup's layout runs at
            // this size, and after, so that ScreenRect is read at it whatever the frame did to it.
            events.SetScreenSize(w, h);
            app->Host().Step(1.0 / 60);
            events.SetScreenSize(w, h);
            const auto showing = Voxmire::UI::ShowingPopups();
            ASSERT_EQ(showing.size(), 1u);
            auto* panel = Voxmire::UI::FindWidget<Stage::RectTransform>(showing[0]->GetGameObject(), "Panel");
            ASSERT_NE(panel, nullptr);
            const Stage::Rect r = panel->ScreenRect();
            // The right and bottom edges may run over by half a pixel, for rounding in the scaled
            // layout; the left and top edges get no such allowance.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w + 0.5f && r.y + r.height <= h + 0.5f)
                << popup << " at " << w << "x" << h << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            // Readable: the panel keeps at least half of the screen's shorter side.
            EXPECT_GE(std::min(r.width, r.height), 0.5f * std::min(w, h)) << popup << " at " << w << "x" << h;
        }
        // Each popup is closed before the next one opens, because the loop above insists on
        // exactly one showing.
        Voxmire::UI::ShowingPopups().at(0)->Hide();
    }
}

TEST_F(NewGame, AClickOnABagSlotPicksItAndASecondMovesIt)
{
    auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
    Stage::EventSystem events(app->Host());
    events.SetScreenSize(1280, 720);
    Voxmire::UI::OpenPopup("PopupBag", "BagAndCraft4");
    app->Host().Step(1.0 / 60);
    // The item is noted before the clicks, since slot 0 no longer has to hold it once the move is
    // done.
    const auto first = bags->Bag8()->GetInventoryItem(0).itemName;
    ASSERT_FALSE(bags->Bag8()->IsEmptySlot(0));
    std::string why;
    ASSERT_TRUE(events.Click("PopupBag/Panel/Bag8/Slot0", &why)) << why;
    // The first click moves nothing: it only registers the slot for a swap and shows its marker.
    // The second click, on any slot of either bag, completes the move and clears the registration.
    EXPECT_TRUE(bags->HaveItemSwapping());
    EXPECT_TRUE(events.Find("PopupBag/Panel/Bag8/Slot0/Bag8Marker")->ActiveSelf());
    ASSERT_TRUE(events.Click("PopupBag/Panel/Bag16/Slot5", &why)) << why;
    EXPECT_FALSE(bags->HaveItemSwapping());
    EXPECT_EQ(bags->Bag16()->GetInventoryItem(5).itemName, first);
    EXPECT_EQ(Icon(events, "PopupBag/Panel/Bag16/Slot5").shown, true);
    // The close button: the game runs again.
    ASSERT_TRUE(events.Click("PopupBag/Panel/BtnClose", &why)) << why;
    EXPECT_EQ(app->Host().GetTime().timeScale, 1);
}

TEST_F(NewGame, TheQuickCraftListShowsWhatCanBeMadeAndMakesTheChosenRecipe)
{
    using Voxmire::UI::PopupQuickCraft;
    auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
    // Two logs are put in the bag so that the oak planks recipe has its ingredient when the list
    // is built; the popup is opened only after that.
    bags->Bag16()->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::oak_log), 2, 0);
    Stage::EventSystem events(app->Host());
    events.SetScreenSize(1280, 720);
    Voxmire::UI::OpenPopup("PopupQuickCraft", "");
    auto* popup = PopupQuickCraft::GetInstance();
    std::string why;
    ASSERT_TRUE(events.Click("UiQuickCraft/Panel/BtnBlocks", &why)) << why;
    EXPECT_FALSE(popup->_btnBlocks->Interactable()); // the chosen category shows as selected
    EXPECT_TRUE(popup->_btnTools->Interactable());
    auto* menu = popup->_craftMenus.at(0);
    const std::size_t n = menu->_items.size();
    ASSERT_GT(n, 8u);
    // Every entry in rows of four, the container high enough for all of them.
    EXPECT_EQ(menu->_itemContainer->sizeDelta.y, static_cast<float>(n / 4 * 104 + 104));
    Stage::GameObject* planks = nullptr;
    for (auto* entry : menu->_items)
        if (entry->name == "oak_planks") planks = entry;
    ASSERT_NE(planks, nullptr);
    // The tint tells whether a recipe can be made: more green than red for oak planks, whose log
    // was added above, and the reverse for birch planks.
    EXPECT_GT(planks->GetComponent<Stage::Image>()->color.g, planks->GetComponent<Stage::Image>()->color.r);
    for (auto* entry : menu->_items)
    {
        if (entry->name == "birch_planks")
        {
            EXPECT_GT(entry->GetComponent<Stage::Image>()->color.r, entry->GetComponent<Stage::Image>()->color.g);
        }
    }
    // Entries below the list's window are scrolled to before they can be tapped.
    EXPECT_FALSE(menu->_items.back()->GetComponent<Stage::Button>()->Interactable());
    ASSERT_TRUE(events.Click(planks, &why)) << why;
    EXPECT_TRUE(events.Find("UiQuickCraft/Panel/Table4")->ActiveSelf());
    ASSERT_TRUE(events.Click("UiQuickCraft/Panel/BtnQuickCraft", &why)) << why;
    // The planks are summed over both bags, so the test does not depend on which of them receives
    // the crafted items. One press makes four.
    EXPECT_EQ(bags->Bag8()->GetTotalQuantity(::World::ItemName::oak_planks) +
                  bags->Bag16()->GetTotalQuantity(::World::ItemName::oak_planks),
              4.0f);
    // A second list comes from the same pool: no new entries are made for it.
    const auto made = ServiceLocator::GetService<Engine::Manager::ManagerPoolSimple>()->CopyCount(menu->_item);
    // Going to the tools and back fills the list twice more. The count stays equal only if both
    // fillings reuse entries the pool already has.
    ASSERT_TRUE(events.Click("UiQuickCraft/Panel/BtnTools", &why)) << why;
    ASSERT_TRUE(events.Click("UiQuickCraft/Panel/BtnBlocks", &why)) << why;
    EXPECT_EQ(ServiceLocator::GetService<Engine::Manager::ManagerPoolSimple>()->CopyCount(menu->_item), made);
}

TEST_F(NewGame, TheCrackShowsTheDamageTheWorldHoldsNotAnEstimate)
{
    Voxel::World& world = World();
    const glm::vec3 spawn = app->Session().GetGameWorld()->SpawnPoint();
    // Taking half a block off the terrain height puts the point inside the top block and not on
    // the face between it and the air.
    const glm::ivec3 cell =
        Voxel::WorldCell({spawn.x, world.GetTerrainHeight(spawn.x, spawn.z, false) - 0.5f, spawn.z});
    const int resistance = world.GetVoxelDamage(cell).resistance;
    // The block must survive the two points of damage dealt below; with a resistance of 2 or less
    // there would be no partial crack to measure.
    ASSERT_GT(resistance, 2);
    EXPECT_FLOAT_EQ(BreakingProgress(world, cell), 0.0f);
    ASSERT_EQ(world.DamageVoxel(cell, 2), Voxel::DamageResult::Damaged);
    // Nobody is holding the hit button now: the block still carries its damage.
    EXPECT_FLOAT_EQ(BreakingProgress(world, cell), 2.0f / static_cast<float>(resistance));
    // The extra half second carries the clock past the damage's lifetime, after which the block
    // counts as whole again.
    app->Advance(world.Content().world.damageDuration + 0.5);
    EXPECT_FLOAT_EQ(BreakingProgress(world, cell), 0.0f);
}

TEST_F(NewGame, TheStoresPurchaseDialogueIsAConfirmThatAnswersTheStore)
{
    Stage::EventSystem events(app->Host());
    events.SetScreenSize(1280, 720);
    auto& store = app->Phone().Store();
    app->Advance(1.0); // the store answers its initialisation
    const auto* pack = store.WithID("com.tavrik.voxmire.coin.pack1");
    ASSERT_NE(pack, nullptr);
    StoreConfirm confirm(app->Host().Scenes().ActiveScene(), store);
    confirm.Update();
    EXPECT_FALSE(confirm.Shown());
    // Buying comes first, so one purchase is complete before the cancel. The count must then still
    // be one after the second round, which shows that canceling adds nothing.
    for (const bool buy : {true, false})
    {
        store.InitiatePurchase(*pack);
        // The confirm learns of a pending purchase only in Update, so it has to be called after
        // InitiatePurchase and before Shown is checked.
        confirm.Update();
        ASSERT_TRUE(confirm.Shown());
        EXPECT_EQ(events.Find("StoreDialogue/Panel/Content")->GetComponent<Stage::Text>()->text,
                  "Buy Pouch of coins for $0.99?");
        app->Host().Step(1.0 / 60);
        std::string why;
        ASSERT_TRUE(events.Click(buy ? "StoreBuy" : "StoreCancel", &why)) << why;
        EXPECT_FALSE(confirm.Shown());
        EXPECT_FALSE(store.Dialogue().has_value());
        // The store finishes a purchase on the app's clock, so time has to pass before the
        // completed ones are counted.
        app->Advance(0.5);
        EXPECT_EQ(store.Completed().size(), 1u); // bought once, then canceled
    }
}
