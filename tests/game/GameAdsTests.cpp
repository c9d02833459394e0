// The game's ads, analytics and attribution managers started by the registry
// on the desktop's native half: the events of completed, canceled, capped and
// unavailable ads in order, the counted conversions, the pause and SafeResume,
// the result table, the rectangle's place, and the attribution start-up.
#include "GameTestFixture.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/IConfirmPopup.h"
#include "game/Engine/Managers/ManagerAdjust.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "kivo/Runtime/Kivo/IAdsManager.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"

#include <stdexcept>

using namespace Engine::Managers;
using Engine::Manager::ServiceLocator;

namespace
{
// The confirm popup as a record of what it was asked to show.
struct ConfirmRecorder : IConfirmPopup
{
    // One entry per Show call: the content, then a mark for each callback that was not empty. A
    // message with only an OK callback is recorded as its text followed by " +ok", so one string
    // comparison checks both the wording and the buttons asked for.
    std::vector<std::string> shown;
    // The OK callback of the latest Show; a test calls it to play the player's press. The yes and
    // no callbacks leave only their marks and are not kept.
    std::function<void()> ok;
    bool ad = false;
    void Show(const std::string& content, std::function<void()> yes, std::function<void()> no,
              std::function<void()> cbOk, bool showAd) override
    {
        // The marks are built before cbOk is moved into the member on the next line; after the
        // move its emptiness could no longer be relied on.
        shown.push_back(content + (yes ? " +yes" : "") + (no ? " +no" : "") + (cbOk ? " +ok" : ""));
        ok = std::move(cbOk);
        ad = showAd;
    }
};

// Flattens an event to its name followed by " name=value" for each parameter in the order sent,
// such as "track_watch category=popup_shop ad_result=ad_start". Comparing these lines therefore
// pins the order of the parameters as well as their values.
std::string Line(const Phone::AnalyticsEvent& e)
{
    std::string s = e.name;
    for (const auto& p : e.parameters)
        s += " " + p.name + "=" +
             std::visit([](const auto& v) {
                 // Strings need their own branch because std::to_string takes only numbers, and if
                 // constexpr keeps the other branch from being compiled for them.
                 if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
                 else return std::to_string(v);
             }, p.value);
    return s;
}

class GameAdsTest : public GameTest
{
protected:
    // The native profile as JSON. SetUp reads it through the virtual call before the native host
    // is created, so a derived fixture changes how ads behave just by overriding this.
    virtual const char* ProfileText() const { return "{}"; }

    void SetUp() override
    {
        GameTest::SetUp();
        auto profile = Phone::NativeProfile::Parse(ProfileText());
        ASSERT_TRUE(profile.has_value());
        native = Phone::NativeHost::Create(*host, *profile);
        analytics = std::make_unique<Phone::DesktopAnalytics>(*host);
        // The locator is given plain pointers; the fixture keeps ownership of all three services.
        // They are registered before Initialize, and the managers are fetched only after it.
        ServiceLocator::AddService<Kivo::Internal::INativeHalf>(native.get());
        ServiceLocator::AddService<Phone::IAnalytics>(analytics.get());
        ServiceLocator::AddService<IConfirmPopup>(&confirm);
        ServiceLocator::Initialize();
        admob = ServiceLocator::GetService<ManagerAdmob>();
        data = ServiceLocator::GetService<Managers::ManagerData>();
    }
    // The order matters: pending replies are drained while everything is alive, for at most 3000
    // steps of 0.1 s. The locator is then reset before the objects behind its plain pointers are
    // freed, and the base fixture comes last because native and analytics were built on its host.
    void TearDown() override
    {
        // What is still in flight arrives before the library stops.
        for (int i = 0; i < 3000 && native->PendingReplies() > 0; ++i) host->Step(0.1);
        host->Step(0.1);
        ServiceLocator::Reset();
        native.reset();
        analytics.reset();
        GameTest::TearDown();
    }
    // Steps until both full-screen formats have an ad ready.
    void Loaded()
    {
        // At most 1800 frames of 1/60 s, which is 30 seconds of stepped time. The check comes
        // before the step, so ads that are already loaded cost no time.
        for (int i = 0; i < 60 * 30; ++i)
        {
            if (admob->_adsManager->InterstitialAd()->IsLoaded() && admob->_adsManager->RewardedAd()->IsLoaded())
                return;
            host->Step(1.0 / 60);
        }
        FAIL() << "the ads did not load";
    }
    // Steps until the time scale is back (the ad has ended), for at most a minute.
    void UntilResumed(double scale = 1.0)
    {
        // Returns after a single frame if the scale already matches, so it is called once the ad
        // has paused the game. Running out of the 3600 frames reports nothing here; the caller's
        // own expectations have to notice it.
        for (int i = 0; i < 60 * 60 && host->GetTime().timeScale != scale; ++i) host->Step(1.0 / 60);
        host->Step(1.0 / 60);
    }
    // Hands over the events recorded since the previous call, already flattened. Tests rely on
    // this to check one show at a time without the events of the show before.
    std::vector<std::string> Events()
    {
        std::vector<std::string> out;
        for (const auto& e : analytics->Take()) out.push_back(Line(e));
        return out;
    }

    std::shared_ptr<Phone::NativeHost> native;
    std::unique_ptr<Phone::DesktopAnalytics> analytics;
    ConfirmRecorder confirm;
    // Found through the locator after Initialize and not owned here; neither pointer is used once
    // TearDown has reset the locator.
    ManagerAdmob* admob = nullptr;
    Managers::ManagerData* data = nullptr;
};

// The same set-up with a profile whose rewarded ads end without their reward.
class CancelingAdsTest : public GameAdsTest
{
protected:
    const char* ProfileText() const override
    {
        // The rate is zero for all four networks, so the outcome does not depend on which of them
        // serves the ad.
        return R"({"networks": {"ad_mob": {"reward_rate": 0}, "facebook_ads": {"reward_rate": 0},
                               "iron_source": {"reward_rate": 0}, "unity_ads": {"reward_rate": 0}}})";
    }
};

// The expected lines for a rewarded ad in popup_shop only; tests with another category or format
// spell their lines out in full.
const std::string Start = "track_watch category=popup_shop ad_result=ad_start adFormat=rewarded";
const std::string Done = "track_watch category=popup_shop ad_result=ad_done adFormat=rewarded";
} // namespace

TEST_F(GameAdsTest, TheRegistryStartsTheServicesLibraryFirstAndTheManagersInOrder)
{
    EXPECT_TRUE(Kivo::PluginManager::IsInitialized());
    EXPECT_EQ(native->Version(), Kivo::PluginManager::Version);
    EXPECT_TRUE(ServiceLocator::ServiceAvailable<ManagerAdjust>());
    EXPECT_TRUE(ServiceLocator::ServiceAvailable<ManagerFirebase>());
    // Attribution started from the packaged setting, for production.
    ASSERT_EQ(native->CountCalls("AdjustBridgeInitialize"), 1u);
    // The start-up call is picked out of everything the native half recorded, and its JSON message
    // is checked field by field.
    for (const auto& call : native->Calls())
        if (call.tag == "AdjustBridgeInitialize")
        {
            const auto record = Stage::Json::parse(call.message);
            EXPECT_EQ(record["token"], "tzr4mnqeydsc");
            EXPECT_EQ(record["environment"], 1);
        }
    // The ads configuration starts the four networks.
    host->Advance(1);
    // Exactly one call per network: a missing start would count 0 and a repeated one 2.
    for (const char* tag : {"AdMobBridgeInitialize", "FacebookAdsBridgeInitialize", "IronSourceBridgeInitialize",
                            "UnityAdsBridgeInitialize"})
        EXPECT_EQ(native->CountCalls(tag), 1u) << tag;
}

TEST_F(GameAdsTest, ACompletedRewardedAdSendsItsEventsInOrderWithTheFirstThreeCountedConversions)
{
    Loaded();
    int rewards = 0;
    for (int show = 1; show <= 4; ++show)
    {
        // The error callback fails the test if it ever runs, so each of the four shows has to end
        // in completion.
        admob->ShowVideoReward(category::popup_shop, [&] { ++rewards; }, [] { FAIL() << "no error expected"; });
        EXPECT_EQ(host->GetTime().timeScale, 0.0); // the game pauses while the ad is up
        UntilResumed();
        EXPECT_EQ(rewards, show);
        // The second show, for example, expects the start, conversion_complete_rewarded,
        // conversion_complete_rewarded_times_2 and then ad_done. The fourth has no numbered event,
        // which leaves three lines.
        std::vector<std::string> expected{Start, "conversion_complete_rewarded"};
        if (show <= 3) expected.push_back("conversion_complete_rewarded_times_" + std::to_string(show));
        expected.push_back(Done);
        EXPECT_EQ(Events(), expected) << "show " << show;
        host->Advance(2); // the next ad loads
    }
    // Four ads were completed, yet the saved count stops at 3, in step with the last numbered
    // conversion.
    EXPECT_EQ(data->adRewardedComplete, 3);
    EXPECT_TRUE(confirm.shown.empty());
}

TEST_F(CancelingAdsTest, ACanceledRewardedAdRunsNoCallbackShowsNoMessageAndIsTrackedAsCanceled)
{
    Loaded();
    int calls = 0;
    // Both callbacks raise the same counter, so a zero at the end shows that neither the reward
    // nor the error path ran.
    admob->ShowVideoReward(category::popup_shop_booster, [&] { ++calls; }, [&] { ++calls; });
    UntilResumed();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(confirm.shown.empty());
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "track_watch category=popup_shop_booster ad_result=ad_start adFormat=rewarded",
                            "track_watch category=popup_shop_booster ad_result=ad_cancel adFormat=rewarded"}));
    EXPECT_EQ(data->adRewardedComplete, 0);
}

TEST_F(GameAdsTest, ACappedRewardedShowIsTrackedAsAnErrorAndTellsThePlayerNoAdIsAvailable)
{
    Loaded();
    int errors = 0, rewards = 0;
    // The first show has no error callback; the errors counted below can come only from the second
    // request.
    admob->ShowVideoReward(category::popup_shop, [&] { ++rewards; }, nullptr);
    // A second request while the first ad is on screen: the library's one-at-a-time cap refuses it.
    admob->ShowVideoReward(category::popup_shop, [&] { ++rewards; }, [&] { ++errors; });
    host->Step(1.0 / 60);
    // The single " +ok" mark shows that the message was given an OK callback and neither a yes nor
    // a no.
    ASSERT_EQ(confirm.shown, (std::vector<std::string>{std::string(ManagerAdmob::NoAdText) + " +ok"}));
    EXPECT_TRUE(confirm.ad);
    EXPECT_EQ(errors, 0); // only when the player presses OK
    confirm.ok();
    EXPECT_EQ(errors, 1);
    // The game stays paused while the first ad is still up.
    EXPECT_EQ(host->GetTime().timeScale, 0.0);
    UntilResumed();
    EXPECT_EQ(rewards, 1);
    const auto events = Events();
    // Both starts come first because the second request is made before the first ad ends. The
    // error follows, then two events that are only counted here, and last the first ad's ad_done.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0], Start);
    EXPECT_EQ(events[1], Start);
    EXPECT_EQ(events[2], "track_watch category=popup_shop ad_result=ad_error adFormat=rewarded");
    EXPECT_EQ(events[5], Done);
}

TEST_F(GameAdsTest, AnInterstitialWhileAPopupIsOpenLeavesTheTimeScaleAsSavedAndAClosedCallbackAlways)
{
    Loaded();
    // A popup is open and has paused the game.
    data->popupCount = 1;
    host->SetTimeScale(0);
    int closed = 0;
    admob->ShowInterstitial(category::popup_victory, [&] { ++closed; });
    // A fixed wait instead of UntilResumed: the scale is meant to stay at 0 here, so waiting for 1
    // would use up the whole minute.
    host->Advance(10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host->GetTime().timeScale, 0.0); // as saved, not 1
    // For an interstitial the conversions follow ad_done, whereas for a rewarded ad they come
    // before it.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "track_watch category=popup_victory ad_result=ad_start adFormat=interstitial",
                            "track_watch category=popup_victory ad_result=ad_done adFormat=interstitial",
                            "conversion_complete_interstitial", "conversion_complete_interstitial_times_1"}));
    // Within the interval the next interstitial is capped: tracked as an error, the game still resumes.
    data->popupCount = 0;
    host->SetTimeScale(1);
    admob->ShowInterstitial(category::scene_gameplay, [&] { ++closed; });
    host->Step(1.0 / 60);
    // The closed callback ran for the refused show too, so a game flow that waits on it goes on
    // whether or not an ad appeared.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(host->GetTime().timeScale, 1.0);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "track_watch category=scene_gameplay ad_result=ad_start adFormat=interstitial",
                            "track_watch category=scene_gameplay ad_result=ad_error adFormat=interstitial"}));
}

TEST_F(GameAdsTest, BeforeTheNetworksHaveStartedAShowIsNotInitialised)
{
    // Neither Loaded nor a longer Advance comes first, so the networks have had no time to start.
    // Both callbacks are empty, and the message must still appear.
    admob->ShowVideoReward(category::scene_home, nullptr, nullptr);
    host->Step(1.0 / 60);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "track_watch category=scene_home ad_result=ad_start adFormat=rewarded",
                            "track_watch category=scene_home ad_result=ad_not_initialized adFormat=rewarded"}));
    EXPECT_EQ(confirm.shown.size(), 1u);
    EXPECT_EQ(host->GetTime().timeScale, 1.0);
}

TEST(ConvertAdResult, MapsEveryLibraryResult)
{
    using Kivo::AdResult;
    // Failed, NotConfigured and Capped all become ad_error, so these three cannot be told apart in
    // the tracked events.
    const std::pair<AdResult, ad_result> table[] = {
        {AdResult::Failed, ad_result::ad_error},          {AdResult::Canceled, ad_result::ad_cancel},
        {AdResult::Completed, ad_result::ad_done},        {AdResult::NotInitialized, ad_result::ad_not_initialized},
        {AdResult::NotConfigured, ad_result::ad_error},   {AdResult::Capped, ad_result::ad_error},
        {AdResult::NoInternet, ad_result::ad_no_internet}, {AdResult::NotLoaded, ad_result::ad_not_loaded}};
    for (const auto& [in, out] : table) EXPECT_EQ(ManagerAdmob::ConvertAdResult(in), out);
    try
    {
        // An enum class can hold a number that none of its names has, which makes 42 a valid way
        // to reach the conversion's rejection. The FAIL below runs only if nothing was thrown.
        ManagerAdmob::ConvertAdResult(static_cast<AdResult>(42));
        FAIL() << "expected an error";
    }
    catch (const std::out_of_range& e)
    {
        EXPECT_STREQ(e.what(), "adResult");
    }
}

TEST_F(GameAdsTest, TheRectangleSitsAQuarterFromTheLeftHalfwayUpAtThreeHundredByTwoHundredFifty)
{
    host->Advance(2);
    admob->ShowRectangleAd();
    host->Advance(0.1);
    std::string position, size;
    for (const auto& call : native->Calls())
    {
        // rfind with position 0 tests for a prefix, as the tag goes on after it. A later call
        // overwrites an earlier one, so the last place and size sent are compared.
        if (call.tag.rfind("AdMobBannerAd_setPosition_", 0) == 0) position = call.message;
        if (call.tag.rfind("AdMobBannerAd_setSize_", 0) == 0) size = call.message;
    }
    // On a 1080 x 1920 view at density 2.625: 787.5 x 656.25 pixels centred on (270, 960); the native
    // view is placed by its top-left corner, truncated: (270 - 393.75, 960 - 328.125).
    ASSERT_FALSE(position.empty());
    // Truncation goes towards zero: -123.75 becomes -123, where rounding down would give -124, and
    // 631.875 becomes 631.
    EXPECT_EQ(Stage::Json::parse(position), Stage::Json::parse(R"({"x":-123,"y":631})"));
    EXPECT_EQ(Stage::Json::parse(size), Stage::Json::parse(R"({"width":787,"height":656})"));
    EXPECT_TRUE(native->Unit("AdMobBannerAd", "ca-app-pub-0000000000000000/3261594210")->visible);
    const auto banner = admob->GetRectBannerSize();
    // The manager reports the size in pixels before truncation, 787.5 by 656.25, unlike the whole
    // numbers sent to the native view.
    EXPECT_FLOAT_EQ(banner.x, 2.625f * 300);
    EXPECT_FLOAT_EQ(banner.y, 2.625f * 250);
}

TEST(AttributionSetting, TheTokenIsCheckedWhereItEnters)
{
    Stage::LogCapture log;
    const auto good = ManagerAdjust::ReadConfig(R"({"app_token": "abc123def456", "environment": "sandbox"})", "t");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->Token(), "abc123def456");
    EXPECT_EQ(good->Environment(), Kivo::AdjustEnvironment::Sandbox);
    // With no environment given the setting falls back to production, so sandbox has to be asked
    // for by name.
    EXPECT_EQ(ManagerAdjust::ReadConfig(R"({"app_token": "abc123def456"})", "t")->Environment(),
              Kivo::AdjustEnvironment::Production);
    // In turn: capital letters, too few characters, a number instead of a string, no token, an
    // array instead of an object, and text that is not JSON. Each gives an empty result instead of
    // an exception.
    for (const char* bad : {R"({"app_token": "ABC123DEF456"})", R"({"app_token": "abc123"})", R"({"app_token": 7})",
                            R"({})", "[]", "not json"})
        EXPECT_FALSE(ManagerAdjust::ReadConfig(bad, "t").has_value()) << bad;
}
