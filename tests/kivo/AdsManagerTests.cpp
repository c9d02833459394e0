// The ads manager as a game uses it: stable ads from the start, filled once
// the networks have started, the shared display cap, and the ad events.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/AdEvent.h"
#include "kivo/Runtime/Kivo/DefaultAdsManager.h"

using namespace KivoTests;
using Kivo::AdResult;

namespace
{
// Records the events it is given.
class RecordingAnalytics : public Kivo::IAnalyticsManager
{
public:
    // Flattens an event to "name format result", for example "kivo_ad interstitial capped", so
    // that tests can compare plain strings. An event without one of the two parameters, or with
    // one that is not a string, throws here.
    void LogEvent(const Kivo::IAnalyticsEvent& event) override
    {
        const auto p = event.Parameters();
        events.push_back(event.EventName() + " " + std::get<std::string>(p.at("format")) + " " +
                         std::get<std::string>(p.at("result")));
    }
    std::vector<std::string> events;
};

// The rewarded waterfall lists its Facebook unit first, which is why the display test expects that
// unit to be shown once both have loaded.
const char* const Config = R"({
    "networks": [{"network": "ad_mob"}, {"network": "facebook_ads"}],
    "ads": [
        {"format": "rect", "instance": {"network": "ad_mob", "id": "rect"}},
        {"format": "interstitial", "interval": 30, "instance": {"network": "ad_mob", "id": "inter"}},
        {"format": "rewarded", "instance": [{"network": "facebook_ads", "id": "fb-rewarded"},
                                            {"network": "ad_mob", "id": "admob-rewarded"}]}
    ]})";

class AdsManagerTest : public KivoFixture
{
protected:
    std::shared_ptr<Kivo::DefaultAdsManager> Make(const char* config = Config)
    {
        return std::make_shared<Kivo::DefaultAdsManager>(config, analytics);
    }
    // The manager shares this object, so a test can read the events while the manager lives. The
    // fixture is built anew for each test, so the list starts empty.
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};
} // namespace

TEST_F(AdsManagerTest, BeforeTheNetworksHaveStartedShowsAreNotInitialized)
{
    auto manager = Make();
    auto interstitial = manager->InterstitialAd();
    auto show = interstitial->Show();
    // The answer is there without a single frame having run: an early show is refused at once and
    // not queued until the networks are up.
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), AdResult::NotInitialized);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"kivo_ad interstitial not_initialized"}));
    EXPECT_FALSE(Await(manager->RewardedAd()->Load()));

    // The second call is made while the first may still be under way. Both must report success,
    // yet the native start-up runs once.
    auto first = manager->Initialize();
    auto second = manager->Initialize();
    EXPECT_TRUE(Await(first));
    EXPECT_TRUE(Await(second));
    EXPECT_EQ(native->CountCalls("AdMobBridgeInitialize"), 1u);
    // The same objects now hold the configured ads, which started loading at once.
    EXPECT_EQ(manager->InterstitialAd(), interstitial);
    // Nobody calls Load after the start; this second of frames only gives the loads begun by
    // Initialize time to finish.
    Frames(1.0);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_EQ(Await(interstitial->Show()), AdResult::Completed);
    EXPECT_EQ(analytics->events.back(), "kivo_ad interstitial completed");
}

TEST_F(AdsManagerTest, AFormatThatIsNotConfiguredStaysEmpty)
{
    auto manager = Make(R"({"networks": [{"network": "ad_mob"}],
        "ads": [{"format": "rewarded", "instance": {"network": "ad_mob", "id": "r"}}]})");
    EXPECT_TRUE(Await(manager->Initialize()));
    // A long wait, so that the results below cannot be put down to a load still in progress. Even
    // after a successful start an unconfigured format answers NotInitialized.
    Frames(60);
    EXPECT_EQ(Await(manager->InterstitialAd()->Show()), AdResult::NotInitialized);
    EXPECT_FALSE(manager->RectangleAd()->IsLoaded());
}

TEST_F(AdsManagerTest, OneFullScreenAdAtATimeAcrossFormatsAndNetworks)
{
    auto manager = Make();
    Await(manager->Initialize());
    Frames(1.0);
    // Deliberately not awaited, so that the interstitial is still on screen when the rewarded ad
    // is tried half a second later.
    auto interstitial = manager->InterstitialAd()->Show();
    Frames(0.5);
    EXPECT_EQ(Await(manager->RewardedAd()->Show()), AdResult::Capped); // the interstitial is on screen
    EXPECT_EQ(Await(interstitial), AdResult::Completed);
    // Right after it closed, the shared cap still holds for 0.1 s.
    auto tooSoon = manager->RewardedAd()->Show();
    ASSERT_TRUE(tooSoon.IsCompleted());
    EXPECT_EQ(tooSoon.Result(), AdResult::Capped);
    // 0.2 s is past the 0.1 s for which the cap holds after closing.
    Frames(0.2);
    EXPECT_EQ(Await(manager->RewardedAd()->Show()), AdResult::Completed);
    EXPECT_EQ(native->CountCalls("FacebookRewardedAd_show_fb-rewarded"), 1u);
    // An event is recorded when its show ends. The refused rewarded show therefore comes before
    // the interstitial, although the interstitial was started first.
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"kivo_ad rewarded capped", "kivo_ad interstitial completed",
                                        "kivo_ad rewarded capped", "kivo_ad rewarded completed"}));
}

TEST_F(AdsManagerTest, TheRectangleRemembersWhatTheGameSetBeforeItExisted)
{
    auto manager = Make();
    auto rect = manager->RectangleAd();
    rect->SetAnchor({0.5f, 0.5f});
    rect->SetPosition({270, 960});
    rect->SetSize({787, 656});
    rect->SetIsVisible(true);
    Await(manager->Initialize());
    // The corner follows from the anchor at the centre: 270 - 787 / 2 = -123.5, sent as -123, and
    // 960 - 656 / 2 = 632.
    const auto unit = native->Unit("AdMobBannerAd", "rect");
    ASSERT_TRUE(unit.has_value());
    EXPECT_TRUE(unit->visible);
    // Screen (270, 960) in a 1920-pixel-high view is the native point (270, 960); the corner is half the size off.
    EXPECT_EQ(std::make_pair(unit->x, unit->y), std::make_pair(-123, 632));
    EXPECT_EQ(std::make_pair(unit->width, unit->height), std::make_pair(787, 656));
    Frames(1.0);
    EXPECT_TRUE(rect->IsLoaded());
}

TEST_F(AdsManagerTest, ABadConfigurationFailsTheConstruction)
{
    // The rewarded entry lacks its "instance". The parser's exceptions leave the constructor
    // unchanged, so the caller can tell a missing member from text that is not JSON.
    EXPECT_THROW(Make(R"({"ads": [{"format": "rewarded"}]})"), Stage::Json::out_of_range);
    EXPECT_THROW(Make("not json"), Stage::Json::parse_error);
}
