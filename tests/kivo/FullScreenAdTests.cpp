// Full-screen ads through the simulated native half: the guard, the load cap,
// the waterfall, the interval, the shared displayer and the three mends.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"
#include "kivo/Runtime/Kivo/Internal/AdMob.h"
#include "kivo/Runtime/Kivo/Internal/DefaultFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/GenericAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"
#include "kivo/Runtime/Kivo/MultiFullScreenAd.h"

using namespace KivoTests;
using Kivo::AdResult;
using Kivo::Internal::GuardedFullScreenAd;

namespace
{
// The helpers return networks whose start-up has already been awaited, so a test can create ads
// straight away. A failed start-up is reported but does not stop the test, because EXPECT is not
// fatal.
class FullScreenTest : public KivoFixture
{
protected:
    std::shared_ptr<Kivo::IAdMob> AdMob()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
        EXPECT_TRUE(Await(plugin->Initialize()));
        return plugin;
    }
    std::shared_ptr<Kivo::IFacebookAds> Facebook()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Kivo::IFacebookAds>();
        EXPECT_TRUE(Await(plugin->Initialize()));
        return plugin;
    }
    std::shared_ptr<Kivo::IIronSource> IronSource()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Kivo::IIronSource>();
        EXPECT_TRUE(Await(plugin->Initialize("app-key")));
        return plugin;
    }
    std::shared_ptr<Kivo::IUnityAds> Unity()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Kivo::IUnityAds>();
        EXPECT_TRUE(Await(plugin->Initialize("game-id", false)));
        return plugin;
    }
    // Gives the ad beneath the guard, for tests that must not be stopped by the guard's own
    // refusal. The ad has to be wrapped in a GuardedFullScreenAd, since the result of the cast is
    // used without a check, and it must outlive the returned reference.
    static Kivo::IFullScreenAd& InnerOf(const std::shared_ptr<Kivo::IFullScreenAd>& ad)
    {
        return *std::dynamic_pointer_cast<GuardedFullScreenAd>(ad)->Inner();
    }
};
} // namespace

TEST_F(FullScreenTest, TheGuardRefusesASecondShowAtOnce)
{
    auto ad = AdMob()->CreateInterstitialAd("inter");
    ASSERT_TRUE(Await(ad->Load()));
    auto first = ad->Show();
    auto second = ad->Show();
    // No frame has run since the second Show, so a finished task here means that the guard
    // answered by itself without waiting for the native side.
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), AdResult::Failed);
    EXPECT_EQ(Await(first), AdResult::Completed);
    // Counted after the first show has ended, so a second request held back until then would be
    // seen as well.
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_show_inter"), 1u);
}

TEST_F(FullScreenTest, CreatingTheSameAdTwiceAsksTheNativeSideOnce)
{
    auto admob = AdMob();
    auto a = admob->CreateInterstitialAd("inter");
    auto b = admob->CreateInterstitialAd("inter");
    EXPECT_EQ(a, b);
    EXPECT_EQ(native->CountCalls("AdMobBridgeCreateInterstitialAd"), 1u);
    // A new id is used because a known one is answered from the ads already made, as the count
    // above shows. When the native side refuses the creation, the caller gets a null pointer.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"create": false}}})"));
    EXPECT_EQ(admob->CreateRewardedAd("refused"), nullptr);
}

TEST_F(FullScreenTest, ADestroyedAdIsForgottenAndMadeAgainOnTheNextCreate)
{
    // DestroyAd is called on the concrete class, so the interface pointer is cast first.
    auto admob = std::dynamic_pointer_cast<Kivo::Internal::AdMob>(AdMob());
    ASSERT_NE(admob, nullptr);
    auto first = admob->CreateInterstitialAd("inter");
    // An id that was never created gives false and sends no message to the native side.
    EXPECT_FALSE(admob->DestroyAd("unknown"));
    EXPECT_EQ(native->CountCalls("AdMobBridgeDestroyAd"), 0u);
    EXPECT_TRUE(admob->DestroyAd("inter"));
    EXPECT_FALSE(native->Unit("AdMobInterstitialAd", "inter").has_value());
    // The old object is inert (its unit's reports are no longer its own), the new one takes them.
    auto second = admob->CreateInterstitialAd("inter");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(native->CountCalls("AdMobBridgeCreateInterstitialAd"), 2u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(Await(second->Load()));
    // Both objects carry the same unit id and therefore the same message tags. The load just
    // awaited belongs to the second one, and the first must not take the report for its own.
    EXPECT_FALSE(first->IsLoaded());
}

// A load request goes out at most once per cap: 30 s for full-screen ads, 5 s for banners.
TEST_F(FullScreenTest, LoadRequestsAreCappedPerAdUnit)
{
    // With a fill rate of 0 a load always ends in false, so no ad becomes loaded and only the cap
    // can hold back the next request. The latency of 0.5 keeps the first load open while the
    // second is asked for.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"fill_rate": 0, "load_latency": 0.5}}})"));
    BareRules();
    auto admob = AdMob();
    // The inner ad is taken from its guard, so the requests counted are those that the cap let
    // through and not those that the guard stopped.
    struct Case
    {
        std::shared_ptr<Kivo::IAd> inner;
        std::string loadTag;
        double cap;
    };
    auto fullScreen = admob->CreateInterstitialAd("inter");
    auto banner = admob->CreateBannerAd("banner", Kivo::AdMobBannerAdSize::Normal);
    const Case cases[] = {
        {std::dynamic_pointer_cast<GuardedFullScreenAd>(fullScreen)->Inner(), "AdMobInterstitialAd_load_inter", 30},
        {std::dynamic_pointer_cast<Kivo::Internal::GuardedBannerAd>(banner)->Inner(), "AdMobBannerAd_load_banner", 5},
    };
    for (const auto& c : cases)
    {
        // The cap runs from the first request, so the clock is read before it and not after its
        // failure.
        const double start = Now();
        auto first = c.inner->Load();
        auto second = c.inner->Load();
        // The second Load is answered with false at once while the first is still open.
        ASSERT_TRUE(second.IsCompleted()) << c.loadTag;
        EXPECT_FALSE(second.Result());
        EXPECT_FALSE(Await(first));
        // The time that the first load took is subtracted. For a banner that is about 5 - 0.5 -
        // 0.1 = 4.4 s, which puts the clock near 4.9 s after the first request, just inside the
        // cap.
        Frames(c.cap - (Now() - start) - 0.1);
        EXPECT_FALSE(Await(c.inner->Load()));
        EXPECT_EQ(native->CountCalls(c.loadTag), 1u) << c.loadTag;
        // This moves the clock to about 5.1 s for the banner and 30.1 s for the interstitial. The
        // refused Load just before must not restart the cap, or the next request would be held
        // back too.
        Frames(0.2);
        EXPECT_FALSE(Await(c.inner->Load()));
        EXPECT_EQ(native->CountCalls(c.loadTag), 2u) << c.loadTag;
    }
}

TEST_F(FullScreenTest, AWaterfallShowsTheFirstThatDoesNotFailAndReloadsTheRest)
{
    // Each network plays one part: Facebook loads but fails its shows, IronSource never has an ad,
    // and AdMob keeps its defaults and completes.
    native->SetProfile(Profile(R"({"networks": {"facebook_ads": {"show_failure_rate": 1},
                                               "iron_source": {"fill_rate": 0}}})"));
    BareRules();
    auto failing = Facebook()->CreateInterstitialAd("fb");
    auto completing = AdMob()->CreateInterstitialAd("admob");
    auto unloaded = IronSource()->CreateInterstitialAd("is");
    auto waterfall = std::make_shared<Kivo::MultiFullScreenAd>();
    // The order of adding is the order of trying, so the failing ad must come first for the
    // waterfall to have something to pass over.
    waterfall->AddItem(failing);
    waterfall->AddItem(completing);
    waterfall->AddItem(unloaded);
    // The waterfall counts as loaded although one of its three items has no ad.
    EXPECT_TRUE(Await(waterfall->Load()));
    EXPECT_TRUE(failing->IsLoaded());
    EXPECT_TRUE(completing->IsLoaded());
    EXPECT_FALSE(unloaded->IsLoaded());
    // Loading the waterfall has already sent requests for this item, so the check after the show
    // compares with this number and not with zero.
    const auto isLoads = native->CountCalls("IronSourceBridgeLoadInterstitialAd");

    EXPECT_EQ(Await(waterfall->Show()), AdResult::Completed);
    EXPECT_EQ(native->CountCalls("FacebookInterstitialAd_show_fb"), 1u);
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_show_admob"), 1u);
    // The IronSource ad is not loaded, so it is never asked to show. The show does trigger one
    // more load request for it, which the next line counts.
    EXPECT_EQ(native->CountCalls("IronSourceBridgeShowInterstitialAd"), 0u);
    EXPECT_EQ(native->CountCalls("IronSourceBridgeLoadInterstitialAd"), isLoads + 1);
}

TEST_F(FullScreenTest, TheIntervalStartsAfterACompletedShowOnly)
{
    struct Case
    {
        const char* profile;
        AdResult result;
        bool capped;
    };
    // The reward rate decides how a rewarded ad closes: 1 gives Completed and 0 gives Canceled.
    // Only the first of the three outcomes starts the interval.
    const Case cases[] = {
        {R"({"networks": {"ad_mob": {"reward_rate": 1}}})", AdResult::Completed, true},
        {R"({"networks": {"ad_mob": {"reward_rate": 0}}})", AdResult::Canceled, false},
        {R"({"networks": {"ad_mob": {"show_failure_rate": 1}}})", AdResult::Failed, false},
    };
    auto admob = AdMob();
    int n = 0;
    for (const auto& c : cases)
    {
        native->SetProfile(Profile(c.profile));
        // A new id per case gives a fresh ad, so neither a load cap nor a loaded state carries
        // over from the case before.
        auto network = admob->CreateRewardedAd("rewarded" + std::to_string(n++));
        // The second argument is the interval in seconds, counted separately by this GenericAd.
        auto ad = std::make_shared<Kivo::Internal::GenericAd>(network, 30.0f);
        ASSERT_TRUE(Await(network->Load()));
        EXPECT_EQ(Await(ad->Show()), c.result) << c.profile;
        Frames(1.0); // the reload after the show
        auto again = ad->Show();
        // A capped show is answered without waiting, so completion is tested first and Result is
        // read only from a finished task. In the other two cases any answer except Capped will do.
        EXPECT_EQ(again.IsCompleted() && again.Result() == AdResult::Capped, c.capped) << c.profile;
        // If the second show did go out, it has to end here. Otherwise it would still be on screen
        // when the next case starts.
        Await(again);
        if (c.capped)
        {
            // Together with the second above, about 31 s have passed since the completed show,
            // which is beyond the interval of 30 s.
            Frames(30.0);
            EXPECT_NE(Await(ad->Show()), AdResult::Capped);
        }
    }
}

TEST_F(FullScreenTest, AShowWithoutAConnectionOrWithoutAnAdIsRefused)
{
    auto admob = AdMob();
    auto loadedNetwork = admob->CreateInterstitialAd("loaded");
    ASSERT_TRUE(Await(loadedNetwork->Load()));
    auto loaded = std::make_shared<Kivo::Internal::GenericAd>(loadedNetwork, 0.0f);
    // The connection is cut only after the load, so the ad is there and the missing connection is
    // the sole reason for refusing.
    native->SetProfile(Profile(R"({"connection": {"reachable": false}})"));
    EXPECT_EQ(Await(loaded->Show()), AdResult::NoInternet);
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_show_loaded"), 0u);

    // Not loaded: a load starts, and 100 ms later the ad is still not there.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 1.0}}})"));
    auto ad = std::make_shared<Kivo::Internal::GenericAd>(admob->CreateInterstitialAd("slow"), 0.0f);
    EXPECT_EQ(Await(ad->Show()), AdResult::NotLoaded);
    // The load was sent by Show itself, since the test never calls Load on this ad.
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_load_slow"), 1u);
    // With the 100 ms that Show waited, more than the load latency of 1.0 s has passed, so the
    // same load has now delivered its ad.
    Frames(1.0);
    EXPECT_EQ(Await(ad->Show()), AdResult::Completed);

    // Each of the three shows above tests the connection first, including the one that ended as
    // NotLoaded. The time-out is looked for as text within the message, so a longer spelling such
    // as 0.20000000298, the float 0.2 written as a double, matches too.
    const auto& testHost = Kivo::Internal::MediationManager::Instance().Settings().ConnectionTestHost;
    std::size_t tests = 0;
    for (const auto& call : native->Calls())
        if (call.tag == "Platform_testConnection" && call.message.find(testHost) != std::string::npos &&
            call.message.find("0.2") != std::string::npos)
            ++tests;
    EXPECT_EQ(tests, 3u);
}

TEST_F(FullScreenTest, WhileOneAdShowsAnotherNetworksShowSendsNothingAndSharesTheResult)
{
    // The rewarded ad will end as Canceled, whereas an AdMob interstitial left to itself
    // completes. The result below can therefore only have come from the ad on screen.
    native->SetProfile(Profile(R"({"networks": {"facebook_ads": {"reward_rate": 0}}})"));
    auto rewarded = Facebook()->CreateRewardedAd("fb-rewarded");
    auto interstitial = AdMob()->CreateInterstitialAd("admob-inter");
    ASSERT_TRUE(Await(rewarded->Load()));
    ASSERT_TRUE(Await(interstitial->Load()));
    auto onScreen = rewarded->Show();
    // The guard is bypassed to reach the displayer that the networks share. A show asked for while
    // another is open joins it: it sends nothing and ends with that show's result.
    auto direct = InnerOf(interstitial).Show();
    EXPECT_EQ(Await(onScreen), AdResult::Canceled);
    ASSERT_TRUE(direct.IsCompleted());
    EXPECT_EQ(direct.Result(), AdResult::Canceled);
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_show_admob-inter"), 0u);
}

TEST_F(FullScreenTest, LoadReportsReachObserversWithTheNetwork)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"fill_rate": 0, "load_error_code": 3,
                                                           "load_error_message": "No fill."}}})"));
    BareRules();
    auto ad = AdMob()->CreateInterstitialAd("inter");
    std::vector<Kivo::AdLoadResult> results;
    int loaded = 0;
    Kivo::AdObserver observer;
    observer.OnLoadResult = [&](const Kivo::AdLoadResult& r) { results.push_back(r); };
    observer.OnLoaded = [&] { ++loaded; };
    // Added before the load, since the observer is to see the report of that load.
    ad->AddObserver(observer);
    EXPECT_FALSE(Await(ad->Load()));
    ASSERT_EQ(results.size(), 1u);
    // The network name in the result is the same text as the key of the network in the profile.
    EXPECT_EQ(results[0].Network, "ad_mob");
    EXPECT_FALSE(results[0].Result);
    EXPECT_EQ(results[0].ErrorCode, 3);
    EXPECT_EQ(results[0].ErrorMessage, "No fill.");
    // Reports nobody waits for: a failure is ignored, a spontaneous load reaches OnLoaded only.
    native->SendAfter(0, "AdMobInterstitialAd_onFailedToLoad_inter", R"({"code": 1, "message": "late"})");
    native->SendAfter(0, "AdMobInterstitialAd_onLoaded_inter", "");
    Frames(0.1);
    // Still one result, so the late failure with code 1 was dropped. The count of OnLoaded
    // includes the failed load before, which must have added nothing to reach exactly 1.
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(loaded, 1);
}

// A failure report that cannot be read (not JSON, a member missing or of the
// wrong kind) still answers the load it reports on: the load ends as failed,
// with a log line, and the next load goes out as for any failed one.
TEST_F(FullScreenTest, AnUnreadableLoadFailureReportEndsTheLoadAsFailed)
{
    // A latency of 100 s keeps the simulated network from answering within the 0.1 s that a case
    // runs, so only the report sent by hand can end the load.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 100},
                                               "iron_source": {"load_latency": 100}}})"));
    BareRules();
    auto admob = AdMob();
    auto ironSource = IronSource();
    struct Case
    {
        std::shared_ptr<Kivo::IAd> ad;
        std::string tag;
        const char* payload;
    };
    // The payloads break in different ways: text that is no JSON, a missing message, a missing
    // code, and a code given as a string instead of a number.
    const Case cases[] = {
        {admob->CreateInterstitialAd("inter"), "AdMobInterstitialAd_onFailedToLoad_inter", "not json"},
        {admob->CreateRewardedAd("rewarded"), "AdMobRewardedAd_onFailedToLoad_rewarded", R"({"code": 1})"},
        {admob->CreateBannerAd("banner", Kivo::AdMobBannerAdSize::Normal), "AdMobBannerAd_onFailedToLoad_banner",
         R"({"message": "m"})"},
        {ironSource->CreateInterstitialAd("is"), "IronSourceBridgeOnInterstitialAdFailedToLoad",
         R"({"code": "1", "message": "m"})"},
    };
    for (const auto& c : cases)
    {
        // Made anew in each round, so the counts below cover this case alone.
        Stage::LogCapture log;
        auto load = c.ad->Load();
        native->SendAfter(0, c.tag, c.payload);
        Frames(0.1);
        ASSERT_TRUE(load.IsCompleted()) << c.tag;
        EXPECT_FALSE(load.Result()) << c.tag;
        EXPECT_EQ(log.Count(Stage::LogLevel::Warning, c.tag + ": the report could not be read"), 1u) << c.tag;
        // The failure is dealt with where the report is read and leaves a warning. If it escaped
        // from the handler, the bridge would log it as an Exception line and the load would stay
        // open.
        EXPECT_EQ(log.Count(Stage::LogLevel::Exception, ""), 0u) << c.tag;
    }
    // None is left loading: once the load caps have passed, each loads again.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 0.5},
                                               "iron_source": {"load_latency": 0.5}}})"));
    // 31 s exceed both caps, 30 s for full-screen ads and 5 s for banners, so a refusal after this
    // could only come from an ad that still believes it is loading.
    Frames(31);
    for (const auto& c : cases) EXPECT_TRUE(Await(c.ad->Load())) << c.tag;
}

// The same for show reports: an unreadable failure or close report ends the
// show it reports on as Failed (a close that cannot be read earns no reward),
// so the shared displayer is free again even without the watchdog.
TEST_F(FullScreenTest, AnUnreadableShowReportEndsTheShowAsFailed)
{
    // The simulated networks stay silent about shows, so the report sent in each case is the only
    // thing that can end its show.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"answer_shows": false},
                                               "iron_source": {"answer_shows": false},
                                               "unity_ads": {"answer_shows": false}}})"));
    BareRules();
    auto admob = AdMob();
    auto ironSource = IronSource();
    auto unity = Unity();
    Frames(1.0); // IronSource loads its rewarded ad by itself after start-up
    struct Case
    {
        std::shared_ptr<Kivo::IFullScreenAd> ad;
        std::string tag;
        const char* payload;
    };
    // AdMob's tag ends in the unit id, while IronSource and Unity use one tag for all their ads.
    // Unity names the ad inside the payload, so an unreadable report there must still be matched
    // to the show it belongs to.
    const Case cases[] = {
        {admob->CreateInterstitialAd("inter"), "AdMobInterstitialAd_onFailedToShow_inter", "{"},
        {ironSource->CreateInterstitialAd("is"), "IronSourceBridgeOnInterstitialAdFailedToShow", R"({"code": 1})"},
        {ironSource->CreateRewardedAd("is"), "IronSourceBridgeOnRewardedAdFailedToShow", R"({"message": "m"})"},
        {unity->CreateRewardedAd("u1"), "UnityAdsBridgeOnFailedToShow", "u1"},
        {unity->CreateRewardedAd("u2"), "UnityAdsBridgeOnClosed", R"({"ad_id": "u2"})"},
    };
    for (const auto& c : cases)
    {
        // The first answer is ignored because some networks reply at once with what they have,
        // which may be nothing yet. After a second the ad has arrived and the next Load must be
        // true.
        Await(c.ad->Load());
        Frames(1.0);
        ASSERT_TRUE(Await(c.ad->Load())) << c.tag;
        Stage::LogCapture log;
        // The displayer is shared across networks, so this show goes out only if the case before
        // has ended its own. A show left open would make the following cases fail.
        auto show = c.ad->Show();
        native->SendAfter(0, c.tag, c.payload);
        Frames(0.1);
        ASSERT_TRUE(show.IsCompleted()) << c.tag;
        EXPECT_EQ(show.Result(), AdResult::Failed) << c.tag;
        EXPECT_EQ(log.Count(Stage::LogLevel::Warning, c.tag + ": the report could not be read"), 1u) << c.tag;
        EXPECT_EQ(log.Count(Stage::LogLevel::Exception, ""), 0u) << c.tag;
    }
}

TEST_F(FullScreenTest, IronSourceKeepsOneInterstitialAndOneRewardedWhateverTheId)
{
    auto plugin = IronSource();
    // The first id wins: asking for B returns the object made for A, and the show message further
    // down still carries A.
    auto a = plugin->CreateInterstitialAd("A");
    auto b = plugin->CreateInterstitialAd("B");
    EXPECT_EQ(a, b);
    EXPECT_EQ(plugin->CreateRewardedAd("R1"), plugin->CreateRewardedAd("R2"));
    ASSERT_TRUE(Await(a->Load()));
    // The ad was loaded through a and is shown through b, which works because both point to the
    // same object.
    EXPECT_EQ(Await(b->Show()), AdResult::Completed);
    const auto calls = native->Calls();
    const auto show = std::find_if(calls.begin(), calls.end(),
                                   [](const Phone::NativeCall& c) { return c.tag == "IronSourceBridgeShowInterstitialAd"; });
    ASSERT_NE(show, calls.end());
    EXPECT_EQ(show->message, "A");

    // The rewarded ad is loaded by the network itself: Load only asks whether it is there.
    auto rewarded = plugin->CreateRewardedAd("R1");
    // Clears the record so that the loop below sees only what Load sends. The load's result is not
    // checked, as it depends on whether the network has its ad ready yet.
    native->ClearCalls();
    Await(rewarded->Load());
    for (const auto& call : native->Calls()) EXPECT_EQ(call.tag, "IronSourceBridgeHasRewardedAd");
}

TEST_F(FullScreenTest, UnityAdsCloseReportsGiveEachKindsResult)
{
    struct Case
    {
        const char* profile;
        bool rewardedKind;
        AdResult expected;
    };
    // The same reward rate of 0 gives Canceled for a rewarded ad but Completed for an
    // interstitial, which has no reward to miss. The kind must therefore come from how the ad was
    // created and not from the close report alone.
    const Case cases[] = {
        {R"({"networks": {"unity_ads": {"reward_rate": 0}}})", true, AdResult::Canceled},
        {R"({"networks": {"unity_ads": {"reward_rate": 0}}})", false, AdResult::Completed},
        {R"({"networks": {"unity_ads": {"reward_rate": 1}}})", true, AdResult::Completed},
    };
    auto plugin = Unity();
    int n = 0;
    for (const auto& c : cases)
    {
        native->SetProfile(Profile(c.profile));
        // A new id per case, so that the first Load finds no ad left from an earlier round and
        // answers false.
        const std::string id = "unity" + std::to_string(n++);
        auto ad = c.rewardedKind ? plugin->CreateRewardedAd(id) : plugin->CreateInterstitialAd(id);
        // Unity answers a load at once with what it has; the guard turns true on a later load.
        EXPECT_FALSE(Await(ad->Load()));
        Frames(1.0);
        ASSERT_TRUE(Await(ad->Load())) << id;
        EXPECT_EQ(Await(ad->Show()), c.expected) << c.profile << " rewarded kind " << c.rewardedKind;
    }
}
