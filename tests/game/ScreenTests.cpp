// The screens over a started game on the home scene (no world is needed for
// them): popups pause the game and share the rectangle advertisement, the HUD's
// rows, clock, debug control and pad, the hot bar's hold-to-throw, the armour
// screen's slots.
#include "RectangleAdFixture.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Voxmire/GameApp.h"
#include "game/Voxmire/PhoneServices.h"
#include "game/Voxmire/UI/CraftMenu.h"
#include "game/Voxmire/UI/PopupBag.h"
#include "game/Voxmire/UI/PopupChest.h"
#include "game/Voxmire/UI/PopupContinue.h"
#include "game/Voxmire/UI/PopupVictory.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupQuickCraft.h"
#include "game/Voxmire/UI/UIBag9.h"
#include "game/Voxmire/UI/UiBag.h"
#include "game/Voxmire/UI/UiChar.h"
#include "game/Voxmire/UI/UiGamePlay.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "game/World/IPlayer.h"
#include "game/World/InventoryItem.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/ui/RectTransform.h"

#include <fstream>
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/InputController.h"
#include "platform/phone/DesktopUrlOpener.h"
#include "tests/game/ItemFixtures.h"
#include "tests/stage/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using Engine::Defines::BagName;
using Engine::Manager::ManagerInventory;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;
using namespace Voxmire::UI;
using World::ItemName;

// Every test gets a fresh game over its own temporary folder. The manager pointers are borrowed
// from the service locator, so they are valid only between SetUp and TearDown.
class Screens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The game comes first because building it registers the managers; GetService throws for a
        // type that is not registered.
        app = std::make_unique<Voxmire::GameApp>(Voxmire::GameOptions{.dataDir = dir.Path() / "data"});
        data = ServiceLocator::GetService<Managers::ManagerData>();
        bags = ServiceLocator::GetService<ManagerInventory>();
    }
    void TearDown() override { app.reset(); }

    double TimeScale() { return app->Host().GetTime().timeScale; }
    // The slot is given explicitly, so a test knows where the stack lies without depending on how
    // the bag would place it.
    void Put(const char* bag, int slot, ItemName item, float count)
    {
        bags->GetInventory(bag)->Add(Fixtures::Def(item), count, slot);
    }
    const World::InventoryItem& Slot(const char* bag, int slot) { return bags->GetInventory(bag)->GetInventoryItem(slot); }
    // Two popups can each hold a view of the same bag, as the bag and chest screens do with Bag16,
    // so the search starts from one popup's object and takes the first view of the wanted type
    // whose bag name matches. Null means that popup has no such view, so check before use.
    template <class View> View* ViewOf(PopupCommon& popup, const std::string& bag)
    {
        std::vector<View*> views;
        popup.GetGameObject().GetComponentsInChildren<View>(views);
        for (auto* v : views)
            if (v->_bagName == bag) return v;
        return nullptr;
    }

    // Declared before app: members are destroyed in reverse order, so the folder outlives the game
    // that uses it.
    StageTests::TempDir dir;
    std::unique_ptr<Voxmire::GameApp> app;
    Managers::ManagerData* data = nullptr;
    ManagerInventory* bags = nullptr;
};

// The count runs 1, 2, 2, 1, 0 and the time scale returns to 1 only with the 0. Were the repeated
// request for the bag screen counted, two hides would leave the count at 1 and the game paused
// with no popup up.
TEST_F(Screens, StackedPopupsKeepTheGamePausedUntilTheLastOneCloses)
{
    OpenPopup("PopupBag", "BagAndCraft4");
    EXPECT_EQ(data->popupCount, 1);
    EXPECT_EQ(TimeScale(), 0);
    OpenPopup("PopupChest", "chest7");
    EXPECT_EQ(data->popupCount, 2);
    // Showing a popup that is up already counts nothing more.
    OpenPopup("PopupBag", "BagAndCraft9");
    EXPECT_EQ(data->popupCount, 2);
    PopupChest::GetInstance()->Hide();
    EXPECT_EQ(data->popupCount, 1);
    EXPECT_EQ(TimeScale(), 0);
    PopupBag::GetInstance()->Hide();
    EXPECT_EQ(data->popupCount, 0);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(PopupBag::IsShowing());
    // The hidden popup is kept for the next request.
    EXPECT_NE(RegisteredPopup<PopupBag>(), nullptr);
}

using GameTests::AdsWithRectangle;

// Swaps in an ads manager whose rectangle records each change of visibility and can be switched to
// loaded. The original is held in kept meanwhile, so it stays alive until TearDown hands it back.
class ScreensWithAds : public Screens
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the advertisement service exists only once the
        // game is built.
        Screens::SetUp();
        admob = ServiceLocator::GetService<Engine::Managers::ManagerAdmob>();
        kept = admob->_adsManager;
        // The pointer is shared, so a test steers and reads through ads the same object the game
        // is using.
        admob->_adsManager = ads;
    }
    void TearDown() override
    {
        // The library's ads manager goes with the game, not after it.
        admob->_adsManager = std::move(kept);
        // The game goes here and takes the service behind admob with it, so the original manager
        // must be back in place by now.
        Screens::TearDown();
    }
    Engine::Managers::ManagerAdmob* admob = nullptr;
    std::shared_ptr<Kivo::IAdsManager> kept;
    std::shared_ptr<AdsWithRectangle> ads = std::make_shared<AdsWithRectangle>();
};

// A popup with _showAd set adds one to popupShowAd while it is up: 1, 2, 1, 0. The rectangle is
// touched only when the count leaves zero and when it returns there, so two shows and three hides
// leave just two entries in the visibility record.
TEST_F(ScreensWithAds, TheRectangleAdStaysUpUntilTheLastPopupThatWantsItCloses)
{
    // Both flags are set before the popups open, because the count is taken when a popup is shown.
    PopupBag::GetInstance()->_showAd = true;
    PopupChest::GetInstance()->_showAd = true;
    OpenPopup("PopupBag", "BagAndCook");
    EXPECT_EQ(data->popupShowAd, 1);
    OpenPopup("PopupChest", "chest3");
    EXPECT_EQ(data->popupShowAd, 2);
    PopupBag::GetInstance()->Hide();
    EXPECT_EQ(data->popupShowAd, 1);
    PopupChest::GetInstance()->Hide();
    EXPECT_EQ(data->popupShowAd, 0);
    // Hiding a hidden popup counts nothing down.
    PopupChest::GetInstance()->Hide();
    EXPECT_EQ(data->popupShowAd, 0);
    EXPECT_EQ(data->popupCount, 0);
    // Asked for once by the first popup, hidden once by the last.
    EXPECT_EQ(ads->rectangle->visibility, (std::vector<bool>{true, false}));
}

TEST_F(ScreensWithAds, ThePromotionShowsOnlyWhileNoRectangleAdIsLoaded)
{
    auto* popup = PopupBag::GetInstance();
    // An object made here takes the place of the popup's promotion, so the test does not depend on
    // what the template bound.
    popup->_ads = app->Host().Scenes().ActiveScene().CreateObject("Promotion", &popup->GetGameObject().GetTransform());
    popup->Show(PopupBag::Bag::BagAndCraft4, nullptr);
    EXPECT_TRUE(popup->_ads->ActiveSelf());
    popup->Hide();
    // The rectangle becomes loaded while the popup is hidden, so the next Show has to look at it
    // again instead of keeping the earlier choice.
    ads->rectangle->loaded = true;
    popup->Show(PopupBag::Bag::BagAndCraft4, nullptr);
    EXPECT_FALSE(popup->_ads->ActiveSelf());
}

TEST_F(ScreensWithAds, TheDeathAndMorningPopupsPromoteAnotherGameWhereTheRectangleIsMissing)
{
    // Both popups that want the rectangle carry the placeholder, bound by their templates.
    ASSERT_NE(PopupVictory::GetInstance()->_ads, nullptr);
    EXPECT_EQ(PopupVictory::GetInstance()->_ads->name, "Promotion");
    auto* popup = PopupContinue::GetInstance();
    ASSERT_NE(popup->_ads, nullptr);
    auto* promotion = FindWidget<Stage::Button>(popup->GetGameObject(), "Promotion");
    ASSERT_NE(promotion, nullptr);
    // A reference to the live list: the page opened by the press further down shows up in it
    // without asking again.
    const auto& opened = app->Phone().UrlOpener().Opened();
    popup->Show(nullptr);
    EXPECT_TRUE(popup->_ads->ActiveSelf());
    promotion->onClick.Invoke();
    // This check is fatal because back() on an empty list is undefined.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://play.google.com/store/apps/details?id=com.tavrik.voxmire.islands");
    popup->Hide();
    ads->rectangle->loaded = true;
    popup->Show(nullptr);
    EXPECT_FALSE(popup->_ads->ActiveSelf());
    popup->Hide();
}

// The second Show arrives while the popup is already up and replaces the callback, so the first
// never runs. The first Hide runs the second callback and drops it; the last Show and Hide, made
// with no callback, must leave its count at 1.
TEST_F(Screens, ANewHideCallbackReplacesThePendingOneAndRunsOnce)
{
    int first = 0, second = 0;
    PopupBag::GetInstance()->Show(PopupBag::Bag::BagAndCraft4, [&] { ++first; });
    PopupBag::GetInstance()->Show(PopupBag::Bag::BagAndCraft4, [&] { ++second; });
    PopupBag::GetInstance()->Hide();
    PopupBag::GetInstance()->Show(PopupBag::Bag::BagAndCraft4, nullptr);
    PopupBag::GetInstance()->Hide();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Screens, ALayoutOutsideTheThreeAndAMissingTemplateAreRefused)
{
    // The cast makes a value past the three layouts, which no caller could name through the enum.
    EXPECT_THROW(PopupBag::GetInstance()->Show(static_cast<PopupBag::Bag>(3), nullptr), std::out_of_range);
    // OpenPopup checks the text argument per popup: a bag name is no chest, and an unknown layout
    // or popup name is refused too.
    EXPECT_THROW(OpenPopup("PopupBag", "BagAndCraft16"), BadPopupArgument);
    EXPECT_THROW(OpenPopup("PopupChest", "bag16"), BadPopupArgument);
    EXPECT_THROW(OpenPopup("PopupNothing", ""), BadPopupArgument);
    // A refused request must not have been counted, or the game would stay paused with no popup to
    // hide.
    EXPECT_EQ(data->popupCount, 0);
    // Made active directly, without Show, so that the destruction below hits a popup that is up.
    PopupBag::GetInstance()->GetGameObject().SetActive(true);
    Stage::GameObject::DestroyImmediate(&PopupBag::GetInstance()->GetGameObject());
    // With the old popup destroyed and the templates gone, GetInstance has nothing to return and
    // nothing to build from, so it logs the prefab path and throws.
    Stage::Templates::Clear();
    Stage::LogCapture log;
    EXPECT_THROW(PopupBag::GetInstance(), Engine::Manager::ServiceNotAvailable);
    EXPECT_TRUE(log.Contains("Can't find prefab: Prefabs/UIUXPrefabs/PopupBag/PopupBag"));
    // A destroyed popup took its count and its registration with it.
    EXPECT_EQ(data->popupCount, 0);
    // The templates are shared by the whole process, so they are put back for the tests that run
    // after this one.
    RegisterPopupTemplates();
}

// Points are halved, a half goes to the even neighbour, and the result is held between 0 and the
// maximum. So 3 points give 1.5 and 2 icons, 5 give 2.5 and also 2, 7 give 3.5 and 4, while -3
// ends at 0 and 40 at 10.
TEST_F(Screens, HeartsAndFoodAreHalfThePointsWithHalvesToTheEvenNeighbour)
{
    const struct
    {
        float points;
        int icons;
    } cases[] = {{0, 0}, {-3, 0}, {1, 0}, {3, 2}, {5, 2}, {7, 4}, {9, 4}, {20, 10}, {40, 10}};
    for (const auto& c : cases) EXPECT_EQ(UiGamePlay::IconsFor(c.points, 10), c.icons) << c.points;
}

// The fraction of the hour times 60 is rounded to whole minutes, and 60 must become the next hour:
// 7.999 gives 59.94, so 08:00 and not 07:60.
TEST_F(Screens, TheClockCarriesRoundedMinutesIntoTheHour)
{
    EXPECT_EQ(UiGamePlay::ClockText(3, 7.5f), "Day: 3\nTime:07:30");
    EXPECT_EQ(UiGamePlay::ClockText(1, 7.999f), "Day: 1\nTime:08:00");
    EXPECT_EQ(UiGamePlay::ClockText(2, 18.25f), "Day: 2\nTime:18:15");
    // Rounding up at the end of the day wraps the hour to 00, yet the day number stays as it was
    // passed in.
    EXPECT_EQ(UiGamePlay::ClockText(2, 23.9999f), "Day: 2\nTime:00:00");
    EXPECT_EQ(UiGamePlay::ClockText(4, 0), "Day: 4\nTime:00:00");
}

TEST_F(Screens, ALayoutThatDoesNotReadIsLoggedAndWhatReadsIsBuilt)
{
    // The content root is shared by the whole process, so the old one is remembered here.
    const auto kept = Stage::Resources::ContentRoot();
    std::filesystem::create_directories(dir.Path() / "content" / "UI");
    // Each entry is wrong in its own way: a size that is huge in one part and text in the other
    // with a colour too short, a parent that does not exist, an unknown kind, and a grid with too
    // many slots and a negative column count.
    std::ofstream(dir.Path() / "content" / "UI" / "Broken.json") << R"({"widgets":[
        {"name":"Panel","kind":"image","size":[1e9,"wide"],"color":"#12"},
        {"name":"Lost","parent":"Nowhere","kind":"text"},
        {"name":"Odd","kind":"spinner"},
        {"name":"Grid","parent":"Panel","kind":"grid","slots":1000,"columns":-3}]})";
    std::ofstream(dir.Path() / "content" / "UI" / "NotJson.json") << "{widgets";
    Stage::Resources::SetContentRoot(dir.Path() / "content");
    Stage::LogCapture log;
    auto& scene = app->Host().Scenes().ActiveScene();
    Stage::GameObject* root = scene.CreateObject("Screen");
    // The result is false although part of the layout was built; the checks on the panel and the
    // grid rely on that part.
    EXPECT_FALSE(BuildLayout(*root, "Broken"));
    EXPECT_FALSE(BuildLayout(*scene.CreateObject("Other"), "NotJson"));
    EXPECT_FALSE(BuildLayout(*scene.CreateObject("Third"), "Missing"));
    // Restored before the fatal check below, which would leave the test early and keep the broken
    // folder for later tests.
    Stage::Resources::SetContentRoot(kept);
    EXPECT_TRUE(log.Contains("widget that does not read: Lost"));
    EXPECT_TRUE(log.Contains("widget that does not read: Odd"));
    EXPECT_TRUE(log.Contains("UI/Missing cannot be read"));
    // The panel keeps sane sizes and a white colour; the grid makes at most 256 slots in one column.
    auto* panel = FindWidget<Stage::RectTransform>(*root, "Panel");
    ASSERT_NE(panel, nullptr);
    // Neither part of the size is usable, so both fall back to 100.
    EXPECT_EQ(panel->sizeDelta, glm::vec2(100, 100));
    EXPECT_EQ(FindWidget<Stage::Image>(*root, "Panel")->color.a, 1.0f);
    // Slots are numbered from zero, so the last of 256 is Slot255.
    EXPECT_NE(FindChild(*root, "Slot255"), nullptr);
    EXPECT_EQ(FindChild(*root, "Slot256"), nullptr);
}

// The height is 104 for each row, with entries / 4 + 1 rows. An exact multiple of four gets a
// spare row: 3 entries give 104, 4 give 208, and 31 give 7 + 1 rows, 832.
TEST(CraftMenu, TheContainerHoldsWholeRowsOfFourAndOneMore)
{
    const struct
    {
        std::size_t entries;
        float height;
    } cases[] = {{0, 104}, {3, 104}, {4, 208}, {5, 208}, {7, 208}, {8, 312}, {31, 832}};
    for (const auto& c : cases) EXPECT_EQ(CraftMenu::ContainerHeight(c.entries), c.height) << c.entries;
}

// Adds the gameplay HUD to the home scene by hand, wired to the game's session and input, and runs
// one frame before the test body. The scene holds the HUD, so hud is not to be used after
// TearDown.
class Hud : public Screens
{
protected:
    void SetUp() override
    {
        Screens::SetUp();
        auto* root = app->Host().Scenes().ActiveScene().CreateObject("UiGamePlay");
        hud = &UiGamePlay::Build(*root, app->Session(), app->Input());
        app->Advance(1.0 / 60);
    }
    // The name must exist in the HUD: a failed search would be dereferenced unchecked.
    Stage::GameObject& Widget(const char* name) { return *FindChild(hud->GetGameObject(), name); }
    UiGamePlay* hud = nullptr;
};

// The clock starts visible, is hidden by the fifth press, stays so for presses 6 to 9 and returns
// with the tenth.
TEST_F(Hud, EveryFifthPressOfTheDebugControlTogglesTheClock)
{
    Stage::GameObject& clock = Widget("DayTime");
    for (int press = 1; press <= 10; ++press)
    {
        hud->EnableDebugMode();
        EXPECT_EQ(clock.ActiveSelf(), press < 5 || press == 10) << press;
    }
}

// Buttons are read after a frame has run, as the HUD's presses reach the input there. The same
// press is made twice, with and without a drag, so the drag is the one difference behind the
// missing jump.
TEST_F(Hud, JumpIsNotPressedWhileTheViewIsDraggedButTheButtonIsTinted)
{
    Stage::GameObject& jump = Widget("ButtonJump");
    app->Input().SetDragging(true);
    hud->OnBtnControlEnter(jump);
    app->Advance(1.0 / 60);
    EXPECT_FALSE(app->Input().GetButton(Voxel::Buttons::Jump));
    EXPECT_EQ(jump.GetComponent<Stage::Image>()->color.a, hud->_enableColor.a);
    hud->OnBtnControlExit(jump);
    app->Input().SetDragging(false);
    hud->OnBtnControlEnter(jump);
    app->Advance(1.0 / 60);
    EXPECT_TRUE(app->Input().GetButton(Voxel::Buttons::Jump));
    hud->OnBtnControlExit(jump);
    app->Advance(1.0 / 60);
    EXPECT_FALSE(app->Input().GetButton(Voxel::Buttons::Jump));
}

// The diagonals must still show after the finger has left the forward button. For the centre, taps
// 0.1 s apart make a pair and a gap of a whole second starts afresh, so the last lone tap leaves
// _crouch true.
TEST_F(Hud, ForwardShowsTheDiagonalsAndADoubleTapOnTheCentreTogglesCrouching)
{
    EXPECT_FALSE(Widget("ButtonUpLeft").ActiveSelf());
    hud->OnBtnControlEnter(Widget("ButtonUp"));
    hud->OnBtnControlExit(Widget("ButtonUp"));
    EXPECT_TRUE(Widget("ButtonUpLeft").ActiveSelf());
    EXPECT_TRUE(Widget("ButtonUpRight").ActiveSelf());
    // The first double tap lets go (standing), the second crouches; slow taps do nothing.
    app->Advance(1);
    hud->OnBtnCenter(nullptr);
    app->Advance(0.1);
    hud->OnBtnCenter(nullptr);
    EXPECT_FALSE(hud->_crouch);
    app->Advance(0.1);
    EXPECT_FALSE(app->Input().GetButton(Voxel::Buttons::Crouch));
    app->Advance(1);
    hud->OnBtnCenter(nullptr);
    app->Advance(0.1);
    hud->OnBtnCenter(nullptr);
    app->Advance(0.1);
    EXPECT_TRUE(app->Input().GetButton(Voxel::Buttons::Crouch));
    app->Advance(1);
    hud->OnBtnCenter(nullptr);
    EXPECT_TRUE(hud->_crouch);
}

// The warning is looked at 0.2 s and 0.6 s after the blow, on either side of its half second.
TEST_F(Hud, ABlowFlashesTheWarningForHalfASecondAndTheButtonsOpenTheirPopupsByName)
{
    Stage::Image* warning = FindWidget<Stage::Image>(hud->GetGameObject(), "Warning");
    ASSERT_NE(warning, nullptr);
    app->Advance(0.1);
    EXPECT_FALSE(warning->Enabled());
    ServiceLocator::GetService<Engine::Manager::ManagerEvent>()->DispatcherListener(MyEventID::TakenDamage);
    app->Advance(0.2);
    EXPECT_TRUE(warning->Enabled());
    app->Advance(0.4);
    EXPECT_FALSE(warning->Enabled());
    hud->OnBtnQuickCraftPressed();
    EXPECT_TRUE(PopupQuickCraft::IsShowing());
    // Closed before the bag opens, so the count of 1 at the end belongs to the bag popup alone.
    PopupQuickCraft::GetInstance()->Hide();
    hud->OnBtnBagPressed();
    EXPECT_TRUE(PopupBag::IsShowing());
    EXPECT_EQ(data->popupCount, 1);
}

// Records what the hot bar asks of the player instead of acting on it. ThrowItem reports success,
// after which the test expects the thrown slot to be empty.
struct ThrowingPlayer : World::IPlayer
{
    int selected = -1;
    std::vector<World::InventoryItem> thrown;
    int GetSelectedItemIndex() const override { return selected; }
    void SetSelectedItemIndex(int index) override { selected = index; }
    void ShowSelectedItem() override {}
    bool ThrowItem(const World::InventoryItem& item) override
    {
        thrown.push_back(item);
        return true;
    }
    glm::vec3 GetPosition() const override { return glm::vec3(0.0f); }
    void PlayPickupSound() override {}
};

TEST_F(Hud, HoldingAHotBarSlotForOneSecondThrowsTheStackAndAnEarlierReleaseSelectsIt)
{
    ThrowingPlayer player;
    // The type is spelled out so that the player is registered under the interface; deduced from
    // the argument, it would be filed under ThrowingPlayer.
    ServiceLocator::AddService<World::IPlayer>(&player);
    // The player lives on this test's stack while the game lasts until TearDown. The guard takes
    // the registration back however the test ends, including an early return from a fatal check.
    struct Unregister
    {
        ThrowingPlayer* p;
        ~Unregister() { ServiceLocator::RemoveService<World::IPlayer>(p); }
    } unregister{&player};
    Put(BagName::Bag8, 0, ItemName::oak_log, 5);
    Put(BagName::Bag8, 1, ItemName::torch, 3);
    auto* bar = hud->GetGameObject().GetComponentInChildren<UIBag9>();
    ASSERT_NE(bar, nullptr);
    // Released after 0.5 s, short of the second, so slot 1 is selected and nothing is thrown.
    bar->PointerDown(1);
    app->Advance(0.5);
    bar->PointerUp(1);
    EXPECT_EQ(player.selected, 1);
    EXPECT_TRUE(player.thrown.empty());
    bar->PointerDown(0);
    app->Advance(0.9);
    EXPECT_TRUE(player.thrown.empty());
    // Brings the hold to 1.1 s. The throw happens while the finger is still down, without waiting
    // for the release.
    app->Advance(0.2);
    ASSERT_EQ(player.thrown.size(), 1u);
    EXPECT_EQ(player.thrown[0].itemName, ItemName::oak_log);
    EXPECT_EQ(player.thrown[0].quantity, 5);
    EXPECT_TRUE(Slot(BagName::Bag8, 0).IsEmpty());
    bar->PointerUp(0);
    // Slot 1 was selected before, so -1 shows that the throw cleared the selection and that the
    // late release did not select slot 0.
    EXPECT_EQ(player.selected, -1);
}

TEST_F(Screens, TheArmourScreenRefusesAHelmetOnTheChestSlotAndClosingAfterAChangeRaisesChangeArmor)
{
    int changes = 0;
    char key = 0;
    auto* events = ServiceLocator::GetService<Engine::Manager::ManagerEvent>();
    events->AddListener(MyEventID::ChangeArmor, Engine::Manager::ManagerEvent::Listener::Make(&changes, &key, [&] { ++changes; }));
    Put(BagName::Bag8, 2, ItemName::iron_helmet, 1);
    OpenPopup("PopupBag", "BagAndCraft4");
    auto* popup = PopupBag::GetInstance();
    auto* hotbar = ViewOf<UiBag>(*popup, BagName::Bag8);
    auto* armour = ViewOf<UiChar>(*popup, BagName::CharEquipments);
    ASSERT_TRUE(hotbar && armour);
    hotbar->Click(2);
    EXPECT_EQ(hotbar->SelectingIndex(), 2);
    // Slot 1 does not take a helmet: the item stays in the hot bar and the pick is dropped, which
    // is why the helmet is picked again before trying slot 0.
    armour->Click(1);
    EXPECT_TRUE(Slot(BagName::CharEquipments, 1).IsEmpty());
    EXPECT_EQ(Slot(BagName::Bag8, 2).itemName, ItemName::iron_helmet);
    EXPECT_FALSE(bags->HaveItemSwapping());
    EXPECT_EQ(hotbar->SelectingIndex(), -1);
    hotbar->Click(2);
    armour->Click(0);
    EXPECT_EQ(Slot(BagName::CharEquipments, 0).itemName, ItemName::iron_helmet);
    // The slot shows the helmet on the character, not its placeholder.
    EXPECT_TRUE(armour->_imgArmor[0]->Enabled());
    EXPECT_FALSE(armour->_imgBase[0]->Enabled());
    // Equipping alone raises nothing; the event waits for the popup to close.
    EXPECT_EQ(changes, 0);
    popup->Hide();
    EXPECT_EQ(changes, 1);
}

// The first tap on a filled slot picks it, and a second tap either cancels, on the same slot, or
// moves the stack, on an empty one.
TEST_F(Screens, AnEmptySlotTappedWithNothingPickedDoesNothingAndThePickedSlotTappedAgainCancels)
{
    Put(BagName::Bag16, 4, ItemName::torch, 2);
    OpenPopup("PopupBag", "BagAndCraft4");
    auto* backpack = ViewOf<UiBag>(*PopupBag::GetInstance(), BagName::Bag16);
    backpack->Click(0);
    EXPECT_FALSE(bags->HaveItemSwapping());
    backpack->Click(4);
    EXPECT_TRUE(bags->HaveItemSwapping());
    EXPECT_TRUE(backpack->_imgSelected->ActiveSelf());
    backpack->Click(4);
    EXPECT_FALSE(bags->HaveItemSwapping());
    EXPECT_FALSE(backpack->_imgSelected->ActiveSelf());
    backpack->Click(4);
    backpack->Click(0);
    EXPECT_EQ(Slot(BagName::Bag16, 0).itemName, ItemName::torch);
    EXPECT_TRUE(Slot(BagName::Bag16, 4).IsEmpty());
}

// PressKeyNine tells whether a screen took the key, not whether anything changed: it is true for
// an empty slot as well.
TEST_F(Screens, TheNineKeyPicksTheFirstBackpackSlotOfTheScreenOnTop)
{
    EXPECT_FALSE(UiBag::PressKeyNine()); // no screen
    OpenPopup("PopupBag", "BagAndCraft4");
    auto* backpack = ViewOf<UiBag>(*PopupBag::GetInstance(), BagName::Bag16);
    EXPECT_TRUE(UiBag::PressKeyNine()); // an empty first slot with nothing picked: nothing
    EXPECT_FALSE(bags->HaveItemSwapping());
    Put(BagName::Bag16, 0, ItemName::torch, 2);
    EXPECT_TRUE(UiBag::PressKeyNine());
    EXPECT_TRUE(bags->HaveItemSwapping());
    EXPECT_EQ(bags->SwapSource(), (std::pair<std::string, int>{BagName::Bag16, 0}));
    EXPECT_EQ(backpack->Describe().at("selecting"), 0);
    EXPECT_TRUE(UiBag::PressKeyNine()); // the picked slot again: cancelled
    EXPECT_FALSE(bags->HaveItemSwapping());
    EXPECT_EQ(backpack->Describe().at("selecting"), -1);
    // Over the bag screen, a chest's screen: its backpack takes the key, never the chest's own bag.
    OpenPopup("PopupChest", "chest5");
    // The apple is bait: had the key gone to the chest's own bag, the pick would start from
    // chest5.
    Put("chest5", 0, ItemName::apple, 1);
    auto* chestBackpack = ViewOf<UiBag>(*PopupChest::GetInstance(), BagName::Bag16);
    ASSERT_NE(chestBackpack, nullptr);
    // Both screens show Bag16, so SwapSource cannot tell them apart. Their views must be different
    // objects for the selecting values below to show which one took the key.
    ASSERT_NE(chestBackpack, backpack);
    EXPECT_TRUE(UiBag::PressKeyNine());
    EXPECT_EQ(chestBackpack->Describe().at("selecting"), 0);
    EXPECT_EQ(backpack->Describe().at("selecting"), -1);
    EXPECT_EQ(bags->SwapSource(), (std::pair<std::string, int>{BagName::Bag16, 0}));
    EXPECT_EQ(Slot("chest5", 0).itemName, ItemName::apple);
    EXPECT_EQ(Slot(BagName::Bag16, 0).itemName, ItemName::torch);
    PopupChest::GetInstance()->Hide();
    EXPECT_FALSE(bags->HaveItemSwapping()); // a screen cancels its pick when it closes
}

} // namespace
