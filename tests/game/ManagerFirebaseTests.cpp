// Every analytics event of the game with its parameters in order, the counted
// conversions, and the dependency check's log line.
#include "GameTestFixture.h"

#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/stage/core/Log.h"

using namespace Engine::Managers;
using Engine::Manager::ServiceLocator;

namespace
{
// Runs the tracking functions against a desktop analytics object that keeps its events. The
// locator refers to members of this fixture, so it has to be reset before they are destroyed.
class ManagerFirebaseTest : public GameTest
{
protected:
    // The status is staged before Initialize so that the dependency check meets it. Its outcome is
    // looked for only after the host has advanced. A test that needs the state before start-up
    // makes its calls ahead of Start.
    void Start(Phone::DependencyStatus status = Phone::DependencyStatus::Available)
    {
        analytics = std::make_unique<Phone::DesktopAnalytics>(*host);
        analytics->StageDependencies(status);
        ServiceLocator::AddService<Phone::IAnalytics>(analytics.get());
        ServiceLocator::AddService(&data);
        firebase.Initialize();
        ServiceLocator::AddService(&firebase);
    }
    void TearDown() override
    {
        // Comes before the base tear-down and the end of the members, as the locator would
        // otherwise be left with pointers to destroyed objects.
        ServiceLocator::Reset();
        GameTest::TearDown();
    }
    // Needs at least one event, since back() on an empty list is undefined. One line of JSON lets
    // name, parameters and their order be compared in a single step.
    std::string Last() { return Phone::DesktopAnalytics::ToJsonLine(analytics->Events().back()); }

    std::unique_ptr<Phone::DesktopAnalytics> analytics;
    Managers::ManagerData data;
    ManagerFirebase firebase;
};
} // namespace

TEST_F(ManagerFirebaseTest, EachTrackingOperationSendsItsEventWithParametersInOrder)
{
    Start();
    // TrackPlay takes no level; the 7 in its expected line is read from this day.
    data.day = 7;
    struct Case
    {
        std::function<void()> track;
        const char* line;
    };
    // The functions are static and find the manager through the locator, so the lambdas capture
    // nothing. Some parameters are fixed by the function and not passed in, such as sink_money for
    // a purchase with money and the value 1 for a booster.
    const Case cases[] = {
        {[] { ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_done, "com.tavrik.voxmire.coin.pack2"); },
         R"({"name":"track_iap","parameters":{"category":"popup_shop","iap_result":"iap_buy_done","sink_type":"sink_money","product_id":"com.tavrik.voxmire.coin.pack2"}})"},
        {[] { ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_error, 2500); },
         R"({"name":"track_iap","parameters":{"category":"popup_shop","iap_result":"iap_buy_error","source_type":"source_coins","value":2500}})"},
        {[] { ManagerFirebase::TrackAd(category::popup_continue, "ad_done", ad_format::rewarded); },
         R"({"name":"track_watch","parameters":{"category":"popup_continue","ad_result":"ad_done","adFormat":"rewarded"}})"},
        {[] { ManagerFirebase::TrackPlay(category::scene_gameplay, level_result::level_revive); },
         R"({"name":"track_play","parameters":{"category":"scene_gameplay","level":7,"level_result":"level_revive"}})"},
        {[] { ManagerFirebase::TrackSoftCurrencySink(category::popup_shop_booster, sink_type::sink_coins, 300); },
         R"({"name":"track_soft_curency","parameters":{"category":"popup_shop_booster","sink_type":"sink_coins","value":300}})"},
        {[] { ManagerFirebase::TrackSoftCurrencySource(category::popup_victory, source_type::source_revive, 1); },
         R"({"name":"track_soft_curency","parameters":{"category":"popup_victory","source_type":"source_revive","value":1}})"},
        {[] { ManagerFirebase::TrackBooster(category::popup_shop_booster, "potion_of_strength"); },
         R"({"name":"track_booster","parameters":{"category":"popup_shop_booster","booster_name":"potion_of_strength","value":1}})"},
        {[] { ManagerFirebase::TrackConversion("conversion_complete_level_7"); },
         R"({"name":"conversion_complete_level_7","parameters":{}})"},
    };
    for (const auto& c : cases)
    {
        c.track();
        EXPECT_EQ(Last(), c.line);
    }
}

TEST_F(ManagerFirebaseTest, CompletedShowsAreCountedForTheFirstThreeOfEachKind)
{
    Start();
    // Starting at 2, the first interstitial raises the count to 3 and sends the plain event and
    // the one ending in times_3. The second sends only the plain event and leaves the count at 3.
    // Rewarded shows have a counter of their own, so the first of them sends times_1.
    data.adInterstitialComplete = 2;
    ManagerFirebase::TrackConversionAd(ad_format::interstitial);
    ManagerFirebase::TrackConversionAd(ad_format::interstitial);
    ManagerFirebase::TrackConversionAd(ad_format::rewarded);
    std::vector<std::string> names;
    for (const auto& e : analytics->Events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"conversion_complete_interstitial",
                                               "conversion_complete_interstitial_times_3",
                                               "conversion_complete_interstitial", "conversion_complete_rewarded",
                                               "conversion_complete_rewarded_times_1"}));
    EXPECT_EQ(data.adInterstitialComplete, 3);
    EXPECT_EQ(data.adRewardedComplete, 1);
}

TEST_F(ManagerFirebaseTest, ADependencyProblemIsOnlyLoggedAndEventsStillGo)
{
    Stage::LogCapture log;
    Start(Phone::DependencyStatus::UnavailableMissing);
    // Gives the dependency check time to finish; its error line is written by then.
    host->Advance(0.2);
    EXPECT_EQ(log.Count(Stage::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1u);
    ManagerFirebase::TrackConversion("conversion_play");
    // The failed check does not block sending.
    EXPECT_EQ(analytics->Events().size(), 1u);
}

TEST_F(ManagerFirebaseTest, AvailableDependenciesLogNothingAndWithoutTheManagerNothingIsSent)
{
    // Opened before anything else, so the capture covers the early call as well as the start-up.
    Stage::LogCapture log;
    ManagerFirebase::TrackConversion("conversion_play"); // before start-up: nowhere to go, no failure
    Start();
    host->Advance(0.2);
    EXPECT_EQ(log.Count("Firebase"), 0u);
    // The event tracked before start-up was dropped, not queued: it does not turn up once the
    // manager is running.
    EXPECT_TRUE(analytics->Events().empty());
}
