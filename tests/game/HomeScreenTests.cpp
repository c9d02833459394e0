// The title screen: its continue button and rating prompt follow the player
// data, a new game goes through the interstitial and the loading panel to
// the world, and the way back from the world saves first.
#include "ScreenFixture.h"

#include "game/Voxmire/UI/PopupSettings.h"
#include "game/Voxmire/UI/UiHome.h"
#include "game/Voxmire/UI/UiLoading.h"
#include "game/World/GameWorld.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/EventSystem.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/World.h"

using Voxmire::UI::UiHome;

namespace
{
// Gives null when the title screen has no continue button. The caller reads the text without a
// check, so a missing label would crash the test instead of failing it.
const Stage::Text* ContinueLabel(Stage::GameObject& home)
{
    auto* button = Voxmire::UI::FindChild(home, "ButtonContinue");
    return button ? Voxmire::UI::FindWidget<Stage::Text>(*button, "Label") : nullptr;
}
} // namespace

// Adds nothing to the fixture; the name only groups these tests.
class TitleScreen : public ScreenTest
{
};

TEST_F(TitleScreen, TheContinueButtonShowsOnlyOnceADayWasPlayedAndNamesTheDay)
{
    struct Case
    {
        int day;
        bool shown;
        const char* label;
    };
    for (const Case c : {Case{0, false, nullptr}, Case{3, true, "Continue (Day 3)"}, Case{12, true, "Continue (Day 12)"}})
    {
        // Set before the scene is loaded, so that each case looks at a title screen built from its
        // own data.
        Data().day = c.day;
        app->Host().Scenes().LoadScene("Home");
        app->Advance(0.1);
        Stage::GameObject* home = Screen("UiHome");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(Voxmire::UI::FindChild(*home, "ButtonContinue")->ActiveSelf(), c.shown) << c.day;
        // The hidden button of day 0 has no label to compare.
        if (c.label)
        {
            EXPECT_EQ(ContinueLabel(*home)->text, c.label);
        }
    }
}

TEST_F(TitleScreen, TheRatingPromptComesFromTheSecondSessionUntilTheGameWasRated)
{
    struct Case
    {
        int session;
        bool rated;
        bool prompt;
    };
    // The first session is too early, the second asks, and a rated game isn't asked again even in
    // its fifth session.
    for (const Case c : {Case{1, false, false}, Case{2, false, true}, Case{5, true, false}})
    {
        Data().session = c.session;
        Data().isRated = c.rated;
        app->Host().Scenes().LoadScene("Home");
        app->Advance(0.1);
        // Compared as two booleans, so one line covers both directions: with prompt false the test
        // fails only if PopupRate is on top.
        EXPECT_EQ(Top() == "PopupRate", c.prompt) << "session " << c.session << " rated " << c.rated;
    }
}

TEST_F(TitleScreen, ANewGameShowsTheInterstitialThenLoadsTheWorldWithTheLoadingPanel)
{
    // Discards what was recorded up to here, so that the list read further down begins with the
    // press of the button.
    Events();
    Press("UiHome", "ButtonNewGame");
    // The day is set by the press itself, before any frame of the load has run.
    EXPECT_EQ(Data().day, 1);
    // The panel follows the load frame by frame until the world scene is up.
    std::vector<std::string> figures;
    // At most 600 frames, or 10 s of game time, so a load that never finishes ends in the failed
    // assertion below and not in an endless loop.
    for (int frame = 0; frame < 600 && app->Host().Scenes().ActiveScene().Name() == "Home"; ++frame)
    {
        app->Advance(1.0 / 60);
        // Looked up anew in each frame because the title screen goes away with its scene. A figure
        // is kept only while its text is visible and differs from the last one: 0%, 0%, 40% is
        // stored as 0%, 40%.
        if (auto* home = Screen("UiHome"))
            if (auto* text = Voxmire::UI::FindWidget<Stage::Text>(*home, "TextProgress");
                text && text->GetGameObject().ActiveInHierarchy() && (figures.empty() || figures.back() != text->text))
                figures.push_back(text->text);
    }
    ASSERT_EQ(app->Host().Scenes().ActiveScene().Name(), "SampleScene");
    // Two different figures at least, which proves that the panel moved during the load and didn't
    // just appear.
    ASSERT_GE(figures.size(), 2u);
    EXPECT_EQ(figures.front(), "0%");
    const auto events = Events();
    // An ASSERT, since the lines below index the first four entries.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "track_play category=scene_gameplay level=1 level_result=level_start");
    EXPECT_EQ(events[1], "conversion_play");
    EXPECT_EQ(events[2], "track_watch category=scene_home ad_result=ad_start adFormat=interstitial");
    // A starts-with check: rfind from position 0 can only match at the beginning. How the ad ended
    // is left open, but its result has to follow its start.
    EXPECT_EQ(events[3].rfind("track_watch category=scene_home ad_result=", 0), 0u);
    // The world of the new game comes up with its starting kit.
    for (int frame = 0; frame < 3600 && !app->Session().GetGameWorld()->IsInitialised(); ++frame) app->Advance(1.0 / 60);
    // The loop above gives the world up to 3600 frames, one minute of game time, and this line
    // decides whether that was enough.
    EXPECT_TRUE(app->Session().GetGameWorld()->IsInitialised());
    // Neither the interstitial nor the loading panel may leave the game time stopped or slowed.
    EXPECT_EQ(app->Host().GetTime().timeScale, 1.0);
}

TEST_F(TitleScreen, TheLoadingFigureIsTheBarTimesAHundredTruncated)
{
    EXPECT_EQ(Voxmire::UI::UiLoading::ProgressText(0.0f), "0%");
    // 57.89 is cut to 57 where rounding would give 58. For the same reason 0.999 stays at 99%, so
    // 100% appears only when the bar is full.
    EXPECT_EQ(Voxmire::UI::UiLoading::ProgressText(0.5789f), "57%");
    EXPECT_EQ(Voxmire::UI::UiLoading::ProgressText(0.999f), "99%");
    EXPECT_EQ(Voxmire::UI::UiLoading::ProgressText(1.0f), "100%");
}

TEST_F(TitleScreen, GoingHomeFromTheSettingsSavesTheBagsThePlayerDataAndTheWorld)
{
    // Starts the game directly, as the way through the title screen is covered by another test.
    app->NewGame(21);
    auto& world = app->Session().GetGameWorld()->GetWorld();
    const glm::ivec3 cell{3, 12, 3};
    // One recognisable change for each thing that has to be saved: a glass voxel in the world
    // here, then a coin count in the player data, and a copy of the bags to compare with.
    ASSERT_TRUE(world.SetVoxel(cell, world.Definitions().TypeOf("glass")));
    Data().coin = 4321;
    const auto bagsBefore = app->State().at("bags");
    Voxmire::UI::PopupSettings::GetInstance()->Show(nullptr);
    Press("PopupSettings", "ButtonHome");
    for (int frame = 0; frame < 600 && app->Host().Scenes().ActiveScene().Name() != "Home"; ++frame)
        app->Advance(1.0 / 60);
    ASSERT_EQ(app->Host().Scenes().ActiveScene().Name(), "Home");
    // Going home also has to undo the state of play: no popup still counted, and the time running
    // at its normal rate for the title screen.
    EXPECT_FALSE(Data().playing);
    EXPECT_EQ(Data().popupCount, 0);
    EXPECT_EQ(app->Host().GetTime().timeScale, 1.0);
    // Killed on the title screen: what going home saved is what continues.
    Start();
    // Everything checked from here on comes from storage. The earlier world reference is dead,
    // since that world left with its scene, so the world is fetched again below.
    ASSERT_TRUE(app->Continue().ok);
    EXPECT_EQ(Data().coin, 4321);
    EXPECT_EQ(app->State().at("bags"), bagsBefore);
    auto& again = app->Session().GetGameWorld()->GetWorld();
    // Compared by name and not by type number, so the check doesn't depend on how the types are
    // numbered.
    EXPECT_EQ(again.Definitions().Get(again.GetVoxelAtCell(cell).type).name, "glass");
}

TEST_F(TitleScreen, AContinueWithoutASaveSaysWhyAndLoadsNothing)
{
    Data().day = 3; // a day was played, but no world was ever saved
    app->Host().Scenes().LoadScene("Home");
    app->Advance(0.1);
    Press("UiHome", "ButtonContinue");
    // Leaves the failing continue time to run its course before the test checks that the title
    // scene is still the active one.
    app->Advance(2.0);
    EXPECT_EQ(app->Host().Scenes().ActiveScene().Name(), "Home");
    ASSERT_EQ(Top(), "PopupConfirm");
    auto* confirm = Screen("PopupConfirm");
    // Any reason will do; the wording isn't fixed here.
    EXPECT_FALSE(Voxmire::UI::FindWidget<Stage::Text>(*confirm, "TextContent")->text.empty());
    EXPECT_TRUE(Voxmire::UI::FindChild(*confirm, "ButtonOk")->ActiveSelf());
    // The flag must not stay set after the failure, or the new game started below would begin with
    // a continue still pending.
    EXPECT_FALSE(Data().continueGame);
    // The title's buttons still work: a new game starts.
    Press("PopupConfirm", "ButtonOk");
    // Pressed only after the popup is closed with its own button, the way a player would get back
    // to the title.
    Press("UiHome", "ButtonNewGame");
    for (int frame = 0; frame < 600 && app->Host().Scenes().ActiveScene().Name() == "Home"; ++frame)
        app->Advance(1.0 / 60);
    EXPECT_EQ(app->Host().Scenes().ActiveScene().Name(), "SampleScene");
}

// Every button of the title screen and of each popup lies on the screen and inside its panel, from a 4:3
// tablet to a 20:9 phone.
TEST_F(TitleScreen, EveryButtonFitsOnTheScreenAtEveryShape)
{
    const std::vector<std::string> popups = {"PopupContinue", "PopupVictory",     "PopupSettings", "PopupRate",
                                             "PopupShop",     "PopupShopBooster", "PopupConfirm",  "PopupConfirmOk"};
    // A separate event system, used here to lay the screens out at sizes of the test's choosing.
    Stage::EventSystem events(app->Host());
    // Width to height is about 1.33, 1.78 and 2.17, so both the narrowest and the widest layouts
    // are covered.
    for (const auto size : {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(2340, 1080)})
    {
        events.SetScreenSize(size.x, size.y);
        const Stage::Rect screen{0, 0, size.x, size.y};
        // Takes the outer rectangle first. Half a unit of slack on each side absorbs rounding in
        // the layout: on a 1280 wide screen a right edge at 1280.4 passes and one at 1280.6 fails.
        const auto inside = [](const Stage::Rect& outer, const Stage::Rect& r) {
            return r.x >= outer.x - 0.5f && r.y >= outer.y - 0.5f && r.x + r.width <= outer.x + outer.width + 0.5f &&
                   r.y + r.height <= outer.y + outer.height + 0.5f;
        };
        for (const auto& name : popups)
        {
            // Only PopupConfirm is given a text of its own; the others open with an empty one.
            Voxmire::UI::OpenPopup(name, name == "PopupConfirm" ? "A question?" : "");
            // Has to follow the opening, so that the new popup is laid out for this size before
            // its rectangles are read.
            events.ApplyScreen();
            Stage::GameObject* root = Screen(name);
            ASSERT_NE(root, nullptr) << name;
            const auto panel = Voxmire::UI::FindWidget<Stage::RectTransform>(*root, "Panel")->ScreenRect();
            EXPECT_TRUE(inside(screen, panel)) << name << " at " << size.x << "x" << size.y;
            std::vector<Stage::Button*> buttons;
            root->GetComponentsInChildren<Stage::Button>(buttons, true);
            // Without this a popup whose buttons weren't found would pass, as the loop below would
            // have nothing to check.
            EXPECT_FALSE(buttons.empty()) << name;
            for (const auto* b : buttons)
                EXPECT_TRUE(inside(panel, b->GetComponent<Stage::RectTransform>()->ScreenRect()))
                    << name << " " << b->GetGameObject().name << " at " << size.x << "x" << size.y;
            // Closes the popup before the next one opens, so that they don't pile up over the
            // three sizes.
            for (auto* popup : Voxmire::UI::ShowingPopups()) popup->Hide();
        }
        Stage::GameObject* home = Screen("UiHome");
        std::vector<Stage::Button*> buttons;
        home->GetComponentsInChildren<Stage::Button>(buttons, true);
        // The title's own buttons are measured against the whole screen and not against a panel.
        for (const auto* b : buttons)
            EXPECT_TRUE(inside(screen, b->GetComponent<Stage::RectTransform>()->ScreenRect()))
                << b->GetGameObject().name << " at " << size.x << "x" << size.y;
    }
}

// The title screen has no world to look at: a click anywhere on it is the screen's (the window keeps the
// mouse free for its buttons).
TEST_F(TitleScreen, AClickAnywhereOnTheTitleScreenLandsOnIt)
{
    Stage::EventSystem events(app->Host());
    events.SetScreenSize(1280, 720);
    // The layout must be applied for this size before a raycast, as the points below are given in
    // 1280 x 720 coordinates.
    events.ApplyScreen();
    // A point near a corner, one 20 units from the end of the height, one 5 units from the right
    // edge and one well inside. Which object is hit doesn't matter, only that there is one.
    for (const auto at : {glm::vec2(5, 5), glm::vec2(640, 700), glm::vec2(1275, 360), glm::vec2(300, 200)})
        EXPECT_NE(events.Raycast(at), nullptr) << at.x << "," << at.y;
}
