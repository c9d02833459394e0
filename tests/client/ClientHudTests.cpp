// The client's HUD shows the game's own figures: the player's bags, the
// player data's coins, day, health and hunger, the world's clock; a figure
// the game does not have is not shown; a tap on a bag slot is handed on.
// And the crack on the crosshair's block is the world's count of damage.
#include "game/Client/ClientHud.h"
#include "game/Client/ClientSession.h"
#include "game/Client/StoreConfirm.h"
#include "game/Voxmire/PhoneServices.h"
#include "platform/phone/DesktopStore.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameWorld.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"
#include "platform/voxel/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace Voxmire::Client;
using Engine::Defines::BagName;
using Engine::Manager::ServiceLocator;

namespace
{
// A new game in a data folder of its own, on the manual clock.
struct NewGame : ::testing::Test
{
    std::filesystem::path dir;
    std::unique_ptr<Voxmire::GameApp> app;
    // The temporary folder must exist before the app is made, since GameOptions takes its path at
    // construction. A failed ASSERT here is fatal, so the test body does not run on a half-made
    // game.
    void SetUp() override
    {
        // mkdtemp overwrites the X's in this buffer, so the string must be writable and dir is
        // assigned only after the call has succeeded.
        std::string tmpl = (std::filesystem::temp_directory_path() / "voxmire-client-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        app = std::make_unique<Voxmire::GameApp>(Voxmire::GameOptions{.dataDir = dir});
        app->NewGame(42);
        ASSERT_NE(::World::GameWorld::Instance(), nullptr);
        ASSERT_TRUE(::World::GameWorld::Instance()->IsInitialised());
    }
    void TearDown() override
    {
        // The game is destroyed first, while its data folder still exists; only then is the folder
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // teardown.
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Voxel::World& World() { return ::World::GameWorld::Instance()->GetWorld(); }
};

// A slot's path from the HUD's root: the hot bar's "SlotN", the bag popup's "bag16SlotN" and "bag8SlotN".
std::string PathOf(const std::string& slot)
{
    // rfind with position 0 can match only at the start, so it is a prefix test: "bag16Slot5"
    // becomes "Hud/PopupBag/Panel/bag16Slot5", while "Slot2" becomes "Hud/Slot2".
    return slot.rfind("bag", 0) == 0 ? "Hud/PopupBag/Panel/" + slot : "Hud/" + slot;
}

struct IconShown
{
    bool shown = false;
    std::string sprite;
};

// Reads the image's own enabled flag, not whether the object is active in the hierarchy. A missing
// object would otherwise pass for an empty slot, so it is recorded as a failure here, and the
// default IconShown is returned to avoid a null dereference.
IconShown Icon(Stage::EventSystem& events, const std::string& slot)
{
    auto* o = events.Find(PathOf(slot) + "/Icon");
    EXPECT_NE(o, nullptr) << slot;
    if (o == nullptr) return {};
    const auto* image = o->GetComponent<Stage::Image>();
    return {image->Enabled(), image->sprite};
}

// A missing label gives "?", which matches no expected number, so the comparison fails instead of
// crashing.
std::string Count(Stage::EventSystem& events, const std::string& slot)
{
    auto* o = events.Find(PathOf(slot) + "/Count");
    return o ? o->GetComponent<Stage::Text>()->text : "?";
}

// Counts the active objects named row + index, such as "Heart0", up to ClientHud::IconRow. An
// index with no object counts as not shown.
int Shown(Stage::EventSystem& events, const char* row)
{
    int n = 0;
    for (int i = 0; i < ClientHud::IconRow; ++i)
        if (auto* o = events.Find(std::string(row) + std::to_string(i)); o && o->ActiveInHierarchy()) ++n;
    return n;
}
} // namespace

TEST(ClientHud, EachIconOfARowStandsForTwoPointsHalvesGoingToTheEvenOne)
{
    // Points are halved and rounded, ties to the even number: 17 gives 8.5 and so 8, 7 gives 3.5
    // and so 4, 5 gives 2.5 and so 2. The result stays within 0 to 10, as -4 and 1e9 show, and NaN
    // gives 0.
    const struct
    {
        float points;
        int icons;
    } cases[] = {{20, 10}, {17, 8}, {7, 4},  {5, 2},     {3, 2},
                 {1, 0},   {0, 0},  {-4, 0}, {1e9f, 10}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClientHud::IconsFor(c.points), c.icons) << c.points;
}

TEST(ClientHud, AFigureTheGameDoesNotHaveIsNotShown)
{
    Stage::Host host;
    Voxel::InputController input(host);
    Stage::EventSystem events(host);
    ClientHud hud(host.Scenes().ActiveScene(), input);
    hud.Show({});
    EXPECT_EQ(Shown(events, "Heart"), 0);
    EXPECT_EQ(Shown(events, "Food"), 0);
    EXPECT_FALSE(events.Find("Coin")->ActiveInHierarchy());
    EXPECT_FALSE(events.Find("TxtCoin")->ActiveInHierarchy());
    EXPECT_FALSE(events.Find("DayTime")->ActiveInHierarchy());
    hud.ToggleBag();
    // Icon also fails when the slot's object is absent, so this loop proves that the sixteen slots
    // exist as well as that they are empty.
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(Icon(events, "bag16Slot" + std::to_string(i)).shown) << i;
}

TEST_F(NewGame, TheHudShowsThePlayersOwnBagsAndFigures)
{
    auto* bags = ServiceLocator::GetService<Engine::Manager::ManagerInventory>();
    auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    auto* backpack = bags->GetInventory(BagName::Bag16);
    auto* hotbar = bags->GetInventory(BagName::Bag8);
    // Both bags are emptied so that whatever a new game puts in them cannot disturb the exact
    // counts below.
    backpack->DeleteAllItems();
    hotbar->DeleteAllItems();
    // The arguments after the item are the amount and then the slot: 3 apples in slot 5 are read
    // back as "3" at bag16Slot5.
    ASSERT_EQ(backpack->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::apple), 3, 5), 0.0f);
    ASSERT_EQ(hotbar->Add(::World::GetItemDefinitionFromAllItem(::World::ItemName::cobblestone), 20, 2),
              0.0f);
    data->coin = 123;
    data->day = 4;
    // Odd values exercise the rounding: health 7 is 3.5 icons and shows 4 hearts, hunger 5 is 2.5
    // icons and shows 2.
    data->health = 7;
    data->hunger = 5;
    // The clock takes hours as a fraction, so 7.5 must appear as 07:30.
    World().Clock().SetTimeOfDay(7.5f);

    Stage::EventSystem events(app->Host());
    ClientHud hud(app->Host().Scenes().ActiveScene(), app->Input());
    // The figures are read here, so the bags, player data and clock have to be set before this
    // line.
    hud.Show(ReadHudFigures(::World::GamePlayer::Instance(), World()));

    EXPECT_TRUE(Icon(events, "Slot2").shown);
    EXPECT_EQ(Icon(events, "Slot2").sprite, "cobblestone");
    EXPECT_EQ(Count(events, "Slot2"), "20");
    for (int i : {0, 1, 3, 7})
        EXPECT_FALSE(Icon(events, "Slot" + std::to_string(i)).shown) << i;
    EXPECT_EQ(Shown(events, "Heart"), 4);
    EXPECT_EQ(Shown(events, "Food"), 2);
    EXPECT_EQ(events.Find("TxtCoin")->GetComponent<Stage::Text>()->text, "123");
    EXPECT_EQ(events.Find("DayTime")->GetComponent<Stage::Text>()->text, "Day: 4\nTime:07:30");

    // The bag popup: the backpack in its rows, the hot bar below; nothing the bags do not hold.
    hud.ToggleBag();
    EXPECT_EQ(Icon(events, "bag16Slot5").sprite, "apple");
    EXPECT_EQ(Count(events, "bag16Slot5"), "3");
    EXPECT_EQ(Icon(events, "bag8Slot2").sprite, "cobblestone");
    // Counting the filled slots catches an apple drawn in a second place, which checking slot 5
    // alone would miss.
    int filled = 0;
    for (int i = 0; i < 16; ++i)
        filled += Icon(events, "bag16Slot" + std::to_string(i)).shown ? 1 : 0;
    EXPECT_EQ(filled, 1);
}

TEST_F(NewGame, ATapOnABagSlotIsHandedOnAndThePickedSlotIsMarked)
{
    Stage::EventSystem events(app->Host());
    events.SetScreenSize(1280, 720);
    ClientHud hud(app->Host().Scenes().ActiveScene(), app->Input());
    std::vector<std::pair<std::string, int>> taps;
    // The handler only records the taps. The marking is tested apart from them, through the picked
    // bag and slot given to Show.
    hud.onSlotTapped = [&](const std::string& bag, int slot) { taps.emplace_back(bag, slot); };
    hud.ToggleBag();
    app->Host().Step(1.0 / 60);
    std::string why;
    ASSERT_TRUE(events.Click("bag16Slot5", &why)) << why;
    ASSERT_TRUE(events.Click("bag8Slot0", &why)) << why;
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, int>>{{"bag16", 5}, {"bag8", 0}}));

    // Slot 5 exists in both bags, so bag8Slot5 staying plain shows that the mark depends on the
    // bag as well as the index.
    HudFigures picked;
    picked.pickedBag = "bag16";
    picked.pickedSlot = 5;
    hud.Show(picked);
    EXPECT_EQ(events.Find("bag16Slot5")->GetComponent<Stage::Image>()->sprite, "slot_selected");
    EXPECT_EQ(events.Find("bag8Slot5")->GetComponent<Stage::Image>()->sprite, "slot");
}

TEST_F(NewGame, TheCrackShowsTheDamageTheWorldHoldsNotAnEstimate)
{
    Voxel::World& world = World();
    // Half a block below the terrain height lands inside the top block instead of on its boundary:
    // a height of 64 gives 63.5.
    const glm::vec3 spawn = ::World::GameWorld::Instance()->SpawnPoint();
    const glm::ivec3 cell =
        Voxel::WorldCell({spawn.x, world.GetTerrainHeight(spawn.x, spawn.z, false) - 0.5f, spawn.z});
    const int resistance = world.GetVoxelDamage(cell).resistance;
    // The block must outlast 2 points of damage, or the hit below would not return Damaged and
    // leave a partial fraction to compare. With a resistance of 10 the progress would be 0.2.
    ASSERT_GT(resistance, 2);
    EXPECT_FLOAT_EQ(BreakingProgress(world, cell), 0.0f);
    ASSERT_EQ(world.DamageVoxel(cell, 2), Voxel::DamageResult::Damaged);
    // Nobody is holding the hit button now: the block still carries its damage.
    EXPECT_FLOAT_EQ(BreakingProgress(world, cell), 2.0f / static_cast<float>(resistance));
    // Going half a second past damageDuration lets the damage lapse, and the progress returns to
    // zero with it.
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
    // With no purchase started there is nothing to ask, so an update leaves the dialogue hidden.
    // In the loop, Update runs after InitiatePurchase for the same reason: it is what picks up the
    // store's question.
    confirm.Update();
    EXPECT_FALSE(confirm.Shown());
    // Buying has to come first: that pass leaves one completed purchase, and the canceled pass
    // must leave the count at one. The reverse order would need zero after the first pass.
    for (const bool buy : {true, false})
    {
        store.InitiatePurchase(*pack);
        confirm.Update();
        ASSERT_TRUE(confirm.Shown());
        EXPECT_EQ(events.Find("StoreDialogue/Panel/Content")->GetComponent<Stage::Text>()->text,
                  "Buy Pouch of coins for $0.99?");
        app->Host().Step(1.0 / 60);
        std::string why;
        ASSERT_TRUE(events.Click(buy ? "StoreBuy" : "StoreCancel", &why)) << why;
        // No Update runs between the click and these checks, so the click itself must both hide
        // the panel and clear the store's dialogue.
        EXPECT_FALSE(confirm.Shown());
        EXPECT_FALSE(store.Dialogue().has_value());
        app->Advance(0.5);
        EXPECT_EQ(store.Completed().size(), 1u); // bought once, then canceled
    }
}
