// The game's popups in a running game: the continue popup's countdown and its
// two paid revivals, the day-survived popup at 05:00 with its coins and the
// booster shop after it, the rating popup's pages, store page and feedback
// mail, and the shops.
#include "RectangleAdFixture.h"
#include "ScreenFixture.h"

#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupContinue.h"
#include "game/Voxmire/UI/PopupRate.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/PopupShopBooster.h"
#include "game/World/GameWorld.h"
#include "platform/phone/DesktopStore.h"
#include "platform/phone/DesktopUrlOpener.h"
#include "platform/phone/NativeHost.h"
#include "platform/phone/NativeProfile.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/scene/Transform.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/InputField.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/World.h"

using Engine::Manager::MyEventID;
using namespace Voxmire::UI;

namespace
{
// The URL query's parameters, each percent-decoded: the test's own reading of a link.
std::map<std::string, std::string> QueryOf(const std::string& link)
{
    std::map<std::string, std::string> out;
    const auto q = link.find('?');
    // A link without a question mark has no parameters and gives an empty map.
    if (q == std::string::npos) return out;
    std::string rest = link.substr(q + 1);
    std::size_t at = 0;
    // Each turn takes the text up to the next ampersand or the end. The last piece ends at
    // rest.size(), which puts at one past it and stops the loop.
    while (at <= rest.size())
    {
        const auto end = std::min(rest.find('&', at), rest.size());
        const std::string pair = rest.substr(at, end - at);
        const auto eq = pair.find('=');
        std::string value;
        // A pair without an equals sign skips this loop and keeps an empty value. A plus sign is
        // copied as it stands, so a link that wrote its spaces as plus signs would fail the
        // comparison.
        for (std::size_t i = eq + 1; eq != std::string::npos && i < pair.size(); ++i)
            if (pair[i] == '%' && i + 2 < pair.size() + 1)
            {
                // The two characters after the percent sign are read as hexadecimal: "%26" gives
                // 38, the ampersand. Adding 2 to i, together with the loop's own step, passes over
                // all three characters.
                value += static_cast<char>(std::stoi(pair.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            else
                value += pair[i];
        // The key is stored as written, without decoding, and a repeated key keeps its last value.
        out[pair.substr(0, eq)] = value;
        at = end + 1;
    }
    return out;
}

// The seconds already counted, rising from zero, not the seconds left: two seconds after opening
// it reads about 2.
float Countdown() { return PopupContinue::GetInstance()->_duration; }
} // namespace

class GamePopupsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        app->NewGame(9);
        app->Advance(0.5);
        // What starting the game has sent and raised is thrown away, so each test compares only
        // what it causes itself.
        Events();
        raised.clear();
    }
    const std::vector<std::string>& Opened() { return app->Phone().UrlOpener().Opened(); }
};

TEST_F(GamePopupsTest, TheOutOfCoinConfirmStopsTheCountdownUntilItCloses)
{
    // One coin below the price of 500, the closest amount that must still be refused.
    Data().coin = 499;
    PopupContinue::GetInstance()->Show(nullptr);
    app->Advance(2.0);
    EXPECT_NEAR(Countdown(), 2.0f, 0.05f);
    Press("PopupContinue", "ButtonContinueByCoin");
    ASSERT_EQ(Top(), "PopupConfirm");
    EXPECT_EQ(FindWidget<Stage::Text>(*Screen("PopupConfirm"), "TextContent")->text, "Out of coin. Do you want to buy more?");
    // Thirty seconds is well past the whole countdown, so a clock still running under the confirm
    // would have closed the popup and raised an event.
    app->Advance(30.0);
    EXPECT_NEAR(Countdown(), 2.0f, 0.05f); // stood still under the confirm
    EXPECT_EQ(Showing(), (std::vector<std::string>{"PopupContinue", "PopupConfirm"}));
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Data().coin, 499);
    Press("PopupConfirm", "ButtonNo");
    // The count goes on from about 2.0: with 7.9 more it stands near 9.9 and the popup is still
    // up. The next 0.2 takes it past ten seconds, which closes the popup and raises ReviveFree.
    app->Advance(7.9);
    EXPECT_EQ(Top(), "PopupContinue");
    EXPECT_TRUE(raised.empty());
    app->Advance(0.2);
    EXPECT_TRUE(Showing().empty());
    EXPECT_EQ(raised, std::vector<MyEventID>{MyEventID::ReviveFree});
}

TEST_F(GamePopupsTest, FiveHundredCoinsReviveAndLeaveNone)
{
    // Exactly the price: the purchase must go through at equality and leave zero.
    Data().coin = 500;
    PopupContinue::GetInstance()->Show(nullptr);
    // Drops whatever opening the popup sent, so the list below holds only what the button press
    // causes.
    Events();
    Press("PopupContinue", "ButtonContinueByCoin");
    EXPECT_EQ(Data().coin, 0);
    // The order is part of the check: the coins are taken and announced before the revival is
    // raised.
    EXPECT_EQ(raised, (std::vector<MyEventID>{MyEventID::UpdateCoin, MyEventID::RevivePaid}));
    EXPECT_TRUE(Showing().empty());
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "track_soft_curency category=popup_continue sink_type=sink_coins value=500",
                            "track_soft_curency category=popup_continue source_type=source_revive value=1",
                            "track_play category=popup_continue level=1 level_result=level_revive",
                        }));
}

TEST_F(GamePopupsTest, TheYesOfTheOutOfCoinConfirmOpensTheCoinShopWithTheConfirmClosed)
{
    Data().coin = 10;
    PopupContinue::GetInstance()->Show(nullptr);
    Press("PopupContinue", "ButtonContinueByCoin");
    Press("PopupConfirm", "ButtonYes");
    // The confirm has closed itself before the shop appears, while the continue popup stays open
    // underneath, so closing the shop can lead back to it.
    EXPECT_EQ(Showing(), (std::vector<std::string>{"PopupContinue", "PopupShop"}));
}

TEST_F(GamePopupsTest, FourStarsLeadToTheFeedbackPageAndFiveStarsOpenTheStorePage)
{
    struct Case
    {
        int stars;
        const char* page;
        std::size_t opened;
    };
    // The five-star case stands between two lower ratings, so the last one also shows that no
    // further page is opened after the store page has been.
    for (const Case c : {Case{4, "suggestion", 0}, Case{5, "thanks", 1}, Case{1, "suggestion", 0}})
    {
        // A fresh popup each time: its template starts on the rate page.
        if (auto* old = RegisteredPopup<PopupRate>()) Stage::GameObject::DestroyImmediate(&old->GetGameObject());
        // The list of opened links grows across the three cases, so each case compares the
        // difference from its own starting size.
        const std::size_t before = Opened().size();
        PopupRate::GetInstance()->Show(nullptr);
        app->Advance(0.1);
        Press("PopupRate", "Star" + std::to_string(c.stars));
        Press("PopupRate", "ButtonRate");
        // Rating counts as done at any of these scores, not just at five stars. The first case,
        // with four, is the one that proves it, as the loop does not reset the flag.
        EXPECT_TRUE(Data().isRated);
        const auto shows = PopupRate::GetInstance()->Describe();
        EXPECT_EQ(shows.at("page"), c.page) << c.stars << " stars";
        EXPECT_EQ(shows.at("stars"), c.stars);
        // Fatal on purpose: the last link is read below only when one was really added.
        ASSERT_EQ(Opened().size() - before, c.opened) << c.stars << " stars";
        if (c.opened)
        {
            EXPECT_EQ(Opened().back(), "https://play.google.com/store/apps/details?id=com.tavrik.voxmire.game");
        }
        PopupRate::GetInstance()->Hide();
    }
}

TEST_F(GamePopupsTest, AFeedbackTextWithAmpersandsAndQuestionMarksArrivesWholeInTheMailBody)
{
    // Holds the characters with a meaning of their own in a link (ampersand, question mark,
    // equals, hash, percent) and two accented letters as UTF-8 bytes. The plain t may follow the
    // hex escape directly because it is not a hex digit.
    const std::string typed = "Fun & hard? Nights=long&days=short #2 100% \xC3\xA9t\xC3\xA9";
    PopupRate::GetInstance()->Show(nullptr);
    app->Advance(0.1);
    // Any rating below five would do; three leads to the page that holds the feedback field.
    Press("PopupRate", "Star3");
    Press("PopupRate", "ButtonRate");
    auto* field = FindWidget<Stage::InputField>(*Screen("PopupRate"), "InputFeedback");
    ASSERT_TRUE(field->GetGameObject().ActiveInHierarchy());
    field->ActivateInputField();
    field->Insert(typed);
    Press("PopupRate", "ButtonSend");
    ASSERT_EQ(Opened().size(), 1u);
    const std::string& mail = Opened().back();
    EXPECT_EQ(mail.rfind("mailto:feedback@tavrik.games?", 0), 0u) << mail;
    const auto query = QueryOf(mail);
    // Only the subject and the body may be there. A bare ampersand in the text would end the body
    // at "Fun " and start another pair, raising the count.
    EXPECT_EQ(query.size(), 2u) << mail;
    EXPECT_EQ(query.at("subject"), "Voxmire User Message");
    EXPECT_EQ(query.at("body"), typed);
    EXPECT_EQ(PopupRate::GetInstance()->Describe().at("page"), "thanks");
}

TEST_F(GamePopupsTest, TheDaySurvivedPopupAtFiveShowsItsCoinsThenTheBoosterShop)
{
    auto& clock = app->Session().GetGameWorld()->GetWorld().Clock();
    // The clock is in hours, so this is a few game seconds before 05:00 and the day change comes
    // about by the game's own running.
    clock.SetTimeOfDay(4.999f);
    // Stops on the frame where a popup first shows, within at most ten seconds, so the checks
    // below see the moment of opening.
    for (int frame = 0; frame < 600 && Showing().empty(); ++frame) app->Advance(1.0 / 60);
    ASSERT_EQ(Top(), "PopupVictory");
    EXPECT_EQ(Data().day, 2);
    EXPECT_EQ(FindWidget<Stage::Text>(*Screen("PopupVictory"), "TextCoin")->text, std::to_string(Data().coin));
    const auto events = Events();
    // Guards the four indexed reads below; further events after them are allowed.
    ASSERT_GE(events.size(), 4u);
    // The interstitial starts before the level events go out. These first close level 1 and then
    // start level 2, matching the day that has already moved on to 2.
    EXPECT_EQ(events[0], "track_watch category=popup_victory ad_result=ad_start adFormat=interstitial");
    EXPECT_EQ(events[1], "conversion_complete_level_1");
    EXPECT_EQ(events[2], "track_play category=popup_victory level=1 level_result=level_completed");
    EXPECT_EQ(events[3], "track_play category=scene_gameplay level=2 level_result=level_start");
    app->Advance(3.0); // the interstitial ends
    // Read again after the ad, just before the claim, so the difference of 100 is the claim's
    // alone.
    const int coins = Data().coin;
    Press("PopupVictory", "ButtonClaim");
    EXPECT_EQ(Data().coin, coins + 100);
    // The list has one entry: the day-survived popup has closed and the booster shop has taken its
    // place.
    ASSERT_EQ(Showing(), std::vector<std::string>{"PopupShopBooster"});
    EXPECT_EQ(FindWidget<Stage::Text>(*Screen("PopupShopBooster"), "TextDay")->text, "DAY 2");
    // The clock stands still while the popups are up: no second day.
    app->Advance(60.0);
    EXPECT_EQ(Data().day, 2);
}

TEST_F(GamePopupsTest, ABoosterCostingAllTheCoinsLeavesNoneAndOneCoinShortOffersTheCoinShop)
{
    PopupShopBooster::GetInstance()->Show(nullptr);
    app->Advance(0.1);
    auto* booster = Engine::Manager::ServiceLocator::GetService<Engine::Controller::ControllerBooster>();
    Data().coin = 500; // night vision's price
    Press("PopupShopBooster", "ButtonBuyByCoin", "Booster2");
    EXPECT_EQ(Data().coin, 0);
    EXPECT_TRUE(booster->IsBoosterActivating(Engine::Defines::Booster::potion_of_night_vision));
    Data().coin = 799; // strength costs 800
    Press("PopupShopBooster", "ButtonBuyByCoin", "Booster1");
    // A refused purchase takes nothing: the coins stay at 799 and the booster stays off.
    EXPECT_EQ(Data().coin, 799);
    EXPECT_FALSE(booster->IsBoosterActivating(Engine::Defines::Booster::potion_of_strength));
    ASSERT_EQ(Top(), "PopupConfirm");
    Press("PopupConfirm", "ButtonYes");
    // As with the continue popup, the shop that was asked from stays open under the coin shop.
    EXPECT_EQ(Showing(), (std::vector<std::string>{"PopupShopBooster", "PopupShop"}));
}

TEST_F(GamePopupsTest, BeforeTheStoreAnswersEveryPaidPackShowsDashesAndTheNextOpeningThePrice)
{
    // A slow store: not initialised yet when the shop opens.
    ASSERT_TRUE(app->Phone().StageStore(R"({"initialize_latency": 30})"));
    // The slow store is staged before this start. The first look, a moment after the shop opens,
    // falls inside its 30 seconds, and the later 40 go past them.
    Start();
    app->NewGame(9);
    PopupShop::GetInstance()->Show(nullptr);
    app->Advance(0.1);
    const auto shows = PopupShop::GetInstance()->Describe();
    for (const auto& pack : shows.at("packs"))
        EXPECT_EQ(pack.at("cost"), pack.at("productId") == "" ? "Free" : "--.--") << pack.dump();
    app->Advance(40); // the store has answered meanwhile
    // The prices are checked after a fresh opening, so the popup is hidden and shown again before
    // its packs are read.
    PopupShop::GetInstance()->Hide();
    PopupShop::GetInstance()->Show(nullptr);
    EXPECT_EQ(PopupShop::GetInstance()->Describe().at("packs").at(0).at("cost"), "$0.99");
    EXPECT_EQ(PopupShop::GetInstance()->Describe().at("packs").at(4).at("cost"), "$19.99");
}

TEST_F(GamePopupsTest, AFailedPurchaseSaysSoWithASingleOkAndABoughtOneCreditsItsCoins)
{
    app->Advance(1.0); // the store is up
    PopupShop::GetInstance()->Show(nullptr);
    app->Advance(0.1);
    const int coins = Data().coin;
    Press("PopupShop", "ButtonBuy", "Pack1");
    // The purchase waits until the test plays the store's answer; the assertion makes sure there
    // was one to answer.
    ASSERT_TRUE(app->Phone().Store().Answer(Phone::StoreAnswer::Failed));
    app->Advance(0.5);
    ASSERT_EQ(Top(), "PopupConfirm");
    auto* confirm = Screen("PopupConfirm");
    EXPECT_EQ(FindWidget<Stage::Text>(*confirm, "TextContent")->text, "In App purchase failed, try again later.");
    // The same popup serves questions and notices: here the OK button is on, and the yes and no
    // buttons are off.
    EXPECT_TRUE(FindChild(*confirm, "ButtonOk")->ActiveSelf());
    EXPECT_FALSE(FindChild(*confirm, "ButtonYes")->ActiveSelf());
    EXPECT_FALSE(FindChild(*confirm, "ButtonNo")->ActiveSelf());
    Press("PopupConfirm", "ButtonOk");
    // Compared with the amount before the press, so a failed purchase neither adds nor takes
    // coins.
    EXPECT_EQ(Data().coin, coins);
    Press("PopupShop", "ButtonBuy", "Pack2");
    ASSERT_TRUE(app->Phone().Store().Answer(Phone::StoreAnswer::Bought));
    app->Advance(0.5);
    EXPECT_EQ(Data().coin, coins + 2500);
}

TEST_F(GamePopupsTest, TheChosenStarsLightUpAndPunchOnRealTimeWhileTheGameIsPaused)
{
    PopupRate::GetInstance()->Show(nullptr);
    app->Advance(0.1);
    // The test rests on this: with a time scale of 0, an animation on game time would never move.
    ASSERT_EQ(app->Host().GetTime().timeScale, 0.0);
    Press("PopupRate", "Star3");
    auto* rate = PopupRate::GetInstance();
    // Star3 lights the indices 0 to 2 and leaves 3 and 4 gray.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->_stars[i]->sprite, i < 3 ? "star_light" : "star_gray") << i;
    app->Advance(0.05);
    // Only a chosen star punches: 0.05 s after the press the first is off its normal size while
    // the fourth has not moved.
    EXPECT_NE(rate->_stars[0]->GetTransform().localScale, glm::vec3(1.0f)); // punching
    EXPECT_EQ(rate->_stars[3]->GetTransform().localScale, glm::vec3(1.0f));
    // By 0.35 s after the press the punch is over, and each star must be back at exactly 1, with
    // no remainder left in its scale.
    app->Advance(0.3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->_stars[i]->GetTransform().localScale, glm::vec3(1.0f)) << i;
}

TEST_F(GamePopupsTest, AVideoThatCannotBeShownSaysSoInTheMessageBoxAndRevivesNobody)
{
    // The app hands out its native half through a more general type, but SetProfile is called on
    // NativeHost; the cast gives null if it is some other kind.
    auto native = std::dynamic_pointer_cast<Phone::NativeHost>(app->NativeHalf());
    ASSERT_NE(native, nullptr);
    auto profile = Phone::NativeProfile::Parse(R"({"connection": {"reachable": false}})");
    ASSERT_TRUE(profile.has_value());
    // The connection is taken away in the running game, after set-up, so it is the show itself
    // that fails and not the start of the game.
    native->SetProfile(std::move(*profile));
    PopupContinue::GetInstance()->Show(nullptr);
    Press("PopupContinue", "ButtonContinueByAd");
    // The refusal does not have to arrive on the frame of the press; up to 600 frames, ten
    // seconds, are allowed for the message.
    for (int frame = 0; frame < 600 && Top() != "PopupConfirm"; ++frame) app->Advance(1.0 / 60);
    ASSERT_EQ(Top(), "PopupConfirm");
    EXPECT_EQ(FindWidget<Stage::Text>(*Screen("PopupConfirm"), "TextContent")->text,
              "There is no ad available, please try again later.");
    EXPECT_TRUE(raised.empty());
    Press("PopupConfirm", "ButtonOk");
    EXPECT_EQ(Top(), "PopupContinue"); // the countdown goes on
}

using GameTests::AdsWithRectangle;

TEST_F(GamePopupsTest, AConfirmWithoutTheAdvertisementHidesTheRectangleOfThePopupUnderIt)
{
    auto* admob = Engine::Manager::ServiceLocator::GetService<Engine::Managers::ManagerAdmob>();
    auto kept = admob->_adsManager;
    auto ads = std::make_shared<AdsWithRectangle>();
    ads->rectangle->loaded = true;
    admob->_adsManager = ads;
    // With no coins, the coin button below is bound to open the out-of-coin confirm.
    Data().coin = 0;
    PopupContinue::GetInstance()->Show(nullptr); // it wants the rectangle
    EXPECT_EQ(ads->rectangle->visibility, std::vector<bool>{true});
    Press("PopupContinue", "ButtonContinueByCoin"); // the out-of-coin confirm, without it
    EXPECT_EQ(ads->rectangle->visibility, (std::vector<bool>{true, false}));
    // This counts the open popups that want the rectangle. The confirm hides the rectangle without
    // touching the count, and its closing below must not lower it either.
    EXPECT_EQ(Data().popupShowAd, 1); // still the continue popup's
    Press("PopupConfirm", "ButtonNo");
    EXPECT_EQ(Data().popupShowAd, 1);
    PopupContinue::GetInstance()->Hide();
    EXPECT_EQ(Data().popupShowAd, 0);
    // Only the last state is checked, so what was logged between the confirm's closing and this
    // point is left open.
    EXPECT_EQ(ads->rectangle->visibility.back(), false);
    admob->_adsManager = std::move(kept); // the library's ads manager goes with the game
}
