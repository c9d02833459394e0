// The three configurable mends of the mediation layer, each with its bare rule:
// the show watchdog, retried failed loads, and expiring loaded ads.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"

using namespace KivoTests;
using Kivo::AdResult;

namespace
{
class MendTest : public KivoFixture
{
protected:
    template <class Plugin> std::shared_ptr<Plugin> Started()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Plugin>();
        if constexpr (std::is_same_v<Plugin, Kivo::IUnityAds>)
            EXPECT_TRUE(Await(plugin->Initialize("game", false)));
        else
            EXPECT_TRUE(Await(plugin->Initialize()));
        return plugin;
    }
};
} // namespace

TEST_F(MendTest, AShowThatIsNeverAnsweredEndsAsFailedAndItsLateReportIsIgnored)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"answer_shows": false},
                                               "facebook_ads": {"show_latency": 2}}})"));
    auto silent = Started<Kivo::IAdMob>()->CreateInterstitialAd("silent");
    auto other = Started<Kivo::IFacebookAds>()->CreateRewardedAd("other");
    ASSERT_TRUE(Await(silent->Load()));
    ASSERT_TRUE(Await(other->Load()));

    auto stuck = silent->Show();
    Frames(119);
    EXPECT_FALSE(stuck.IsCompleted());
    Frames(1.1);
    ASSERT_TRUE(stuck.IsCompleted());
    EXPECT_EQ(stuck.Result(), AdResult::Failed);

    // The displayer is free for the next show, and the silent ad's late close cannot end it.
    auto next = other->Show();
    native->SendAfter(0, "AdMobInterstitialAd_onClosed_silent", "");
    Frames(1.0);
    EXPECT_FALSE(next.IsCompleted());
    EXPECT_EQ(Await(next), AdResult::Completed);
    EXPECT_EQ(native->CountCalls("FacebookRewardedAd_show_other"), 1u);
}

TEST_F(MendTest, WithoutTheWatchdogAnUnansweredShowKeepsTheDisplayerBusy)
{
    BareRules();
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"answer_shows": false}}})"));
    auto admob = Started<Kivo::IAdMob>();
    auto silent = admob->CreateInterstitialAd("silent");
    auto other = admob->CreateRewardedAd("other");
    ASSERT_TRUE(Await(silent->Load()));
    ASSERT_TRUE(Await(other->Load()));
    auto stuck = silent->Show();
    Frames(600);
    EXPECT_FALSE(stuck.IsCompleted());
    // Any report resolves whatever show is pending: here the other ad's close ends the silent one's show.
    native->SendAfter(0, "AdMobRewardedAd_onClosed_other", "true");
    EXPECT_EQ(Await(stuck), AdResult::Completed);
}

TEST_F(MendTest, AUnityReportForAnAdNeverMadeIsEndedByTheWatchdog)
{
    native->SetProfile(Profile(R"({"networks": {"unity_ads": {"answer_shows": false}}})"));
    auto ad = Started<Kivo::IUnityAds>()->CreateRewardedAd("made");
    Await(ad->Load());
    Frames(1.0);
    ASSERT_TRUE(Await(ad->Load()));
    auto show = ad->Show();
    native->SendAfter(0.5, "UnityAdsBridgeOnClosed", R"({"ad_id": "never-made", "rewarded": true})");
    Frames(60);
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_EQ(Await(show), AdResult::Failed);
    EXPECT_GE(Now(), 120.0);
}

// Load requests of a unit that never fills: the back-off is 1, 2, 4, ... 64 s from each failure,
// but never shorter than what is left of the 30 s load cap.
TEST_F(MendTest, FailedLoadsAreRetriedOnTheBackOffButNotBeforeTheLoadCap)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"fill_rate": 0, "load_latency": 0.5}}})"));
    auto ad = Started<Kivo::IAdMob>()->CreateInterstitialAd("empty");
    const double start = Now();
    EXPECT_FALSE(Await(ad->Load()));
    const auto loadsBy = [&](double t) {
        Frames(start + t - Now());
        return native->CountCalls("AdMobInterstitialAd_load_empty");
    };
    // Requests at 0, 30, 60, 90, 120, 150 (the cap rules), then 182.5 and 247 (32 and 64 s back-off).
    const std::pair<double, std::size_t> checkpoints[] = {{29.5, 1}, {30.5, 2}, {149.5, 5}, {150.5, 6},
                                                          {182.0, 6}, {183.0, 7}, {246.5, 7}, {247.5, 8}};
    for (const auto& [t, count] : checkpoints) EXPECT_EQ(loadsBy(t), count) << "at " << t << " s";

    // Once the network fills, the next retry loads the ad and the retries stop.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"fill_rate": 1, "load_latency": 0.5}}})"));
    EXPECT_EQ(loadsBy(313.0), 9u);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(loadsBy(600.0), 9u);
}

TEST_F(MendTest, WithoutRetriesAFailedLoadWaitsForTheNextAsk)
{
    BareRules();
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"fill_rate": 0}}})"));
    auto ad = Started<Kivo::IAdMob>()->CreateInterstitialAd("empty");
    EXPECT_FALSE(Await(ad->Load()));
    host->Advance(300, 4);
    EXPECT_EQ(native->CountCalls("AdMobInterstitialAd_load_empty"), 1u);
}

TEST_F(MendTest, AnAdLoadedLongerAgoThanItsExpiryIsLoadedAgain)
{
    auto admob = Started<Kivo::IAdMob>();
    struct Case
    {
        std::shared_ptr<Kivo::IFullScreenAd> ad;
        std::string loadTag;
        double expiry;
    };
    const Case cases[] = {
        {admob->CreateInterstitialAd("inter"), "AdMobInterstitialAd_load_inter", 3600},
        {admob->CreateAppOpenAd("open"), "AdMobAppOpenAd_load_open", 4 * 3600},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Await(c.ad->Load()));
        host->Advance(c.expiry - 10, 1);
        EXPECT_TRUE(c.ad->IsLoaded()) << c.loadTag;
        host->Advance(20, 1);
        EXPECT_FALSE(c.ad->IsLoaded()) << c.loadTag;
        EXPECT_TRUE(Await(c.ad->Load()));
        EXPECT_EQ(native->CountCalls(c.loadTag), 2u);
    }
}

TEST_F(MendTest, WithoutExpiryALoadedAdStaysLoaded)
{
    BareRules();
    auto ad = Started<Kivo::IAdMob>()->CreateInterstitialAd("inter");
    ASSERT_TRUE(Await(ad->Load()));
    host->Advance(5 * 3600, 1);
    EXPECT_TRUE(ad->IsLoaded());
}

// A player who taps a rewarded ad through to the store and comes back 150 s
// later gets the reward: the watchdog's count stops at the ad's click report
// until the application resumes, and then goes on from where it stopped.
TEST_F(MendTest, TheWatchdogWaitsWhileThePlayerIsInTheStoreAfterAClick)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"answer_shows": false}}})"));
    auto admob = Started<Kivo::IAdMob>();
    auto rewarded = admob->CreateRewardedAd("rewarded");
    auto other = admob->CreateRewardedAd("other");
    ASSERT_TRUE(Await(rewarded->Load()));
    ASSERT_TRUE(Await(other->Load()));
    struct Case
    {
        std::shared_ptr<Kivo::IFullScreenAd> ad;
        std::string id;
        bool closes; // the player comes back and closes the ad with the reward
    };
    const Case cases[] = {{rewarded, "rewarded", true}, {other, "other", false}};
    for (const auto& c : cases)
    {
        auto show = c.ad->Show();
        const double start = Now();
        Frames(10);
        native->SendAfter(0, "AdMobRewardedAd_onClicked_" + c.id, "");
        Frames(1);
        host->ApplicationPause(true);
        Frames(150);
        EXPECT_FALSE(show.IsCompleted()) << c.id;
        host->ApplicationPause(false);
        const double resumed = Now();
        if (c.closes)
        {
            Frames(5);
            native->SendAfter(0, "AdMobRewardedAd_onClosed_" + c.id, "true");
            EXPECT_EQ(Await(show), AdResult::Completed);
            continue;
        }
        // About 110 s of the 120 were left at the click.
        Frames(108);
        EXPECT_FALSE(show.IsCompleted()) << c.id;
        EXPECT_EQ(Await(show, 4), AdResult::Failed);
        EXPECT_NEAR(Now() - resumed, 120 - 10, 0.2);
        EXPECT_GT(Now() - start, 270);
    }
}
