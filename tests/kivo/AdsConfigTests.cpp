// The ads configuration: what each text builds, and which texts fail and how.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/DefaultAdsManager.h"
#include "kivo/Runtime/Kivo/Internal/AdsConfig.h"
#include "kivo/Runtime/Kivo/Internal/GenericAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/ScreenBannerAd.h"
#include "kivo/Runtime/Kivo/MultiFullScreenAd.h"
#include "kivo/Runtime/Kivo/NullAd.h"
#include "kivo/Runtime/Kivo/NullBannerAd.h"
#include "kivo/Runtime/Kivo/NullFullScreenAd.h"

using namespace KivoTests;
using Kivo::AdFormat;
using Kivo::Internal::AdsConfig;
using Kivo::Internal::GenericAd;

namespace
{
class AdsConfigTest : public KivoFixture
{
protected:
    // Parses the text and runs the start-up of its networks to the end, so that a test can create
    // ads at once. A text that does not parse throws out of here before any network is started.
    std::shared_ptr<AdsConfig> Started(const std::string& text)
    {
        auto config = AdsConfig::Parse(text);
        Await(config->Initialize());
        return config;
    }
    // Asks by dynamic_cast, so an interface or base class matches as well as the exact type. A
    // null ad is of no type: the cast yields null and the answer is false.
    template <class T> static bool Is(const std::shared_ptr<Kivo::IAd>& ad)
    {
        return dynamic_cast<T*>(ad.get()) != nullptr;
    }
    // The network ad a GenericAd or ScreenBannerAd wraps.
    template <class Wrapper> static std::shared_ptr<Kivo::IAd> InnerOf(const std::shared_ptr<Kivo::IAd>& ad)
    {
        // An ad that is not of the Wrapper type gives null instead of a crash, and Is() on that
        // null is false, so the expectation around it simply fails.
        auto wrapper = std::dynamic_pointer_cast<Wrapper>(ad);
        return wrapper ? std::shared_ptr<Kivo::IAd>(wrapper->Inner()) : nullptr;
    }
};
} // namespace

TEST_F(AdsConfigTest, AnEmptyConfigurationServesNoFormat)
{
    auto config = Started("{}");
    for (auto format : {AdFormat::Banner, AdFormat::Rectangle, AdFormat::AppOpen, AdFormat::Interstitial,
                        AdFormat::RewardedInterstitial, AdFormat::Rewarded, AdFormat::Null})
    {
        auto ad = config->CreateAd(format);
        EXPECT_TRUE(Is<Kivo::NullAd>(ad));
        // NullAd alone would not rule out a banner or full-screen variant of it; callers that cast
        // to either interface must find neither.
        EXPECT_FALSE(Is<Kivo::IBannerAd>(ad) || Is<Kivo::IFullScreenAd>(ad));
    }
    // Without a "networks" list no plugin is added on the native side, not even by asking for
    // every format.
    EXPECT_EQ(native->CountCalls("addPlugin"), 0u);
}

TEST_F(AdsConfigTest, EachFormatGetsItsWrapperAndInterval)
{
    auto config = Started(R"({
        "networks": [{"network": "ad_mob"}, {"network": "unity_ads", "app_id": "g", "time_out": 5},
                     {"network": "iron_source", "app_id": "k"}, {"network": "something_else"}],
        "ads": [
            {"format": "interstitial", "interval": 30, "instance": {"network": "ad_mob", "id": "i1"}},
            {"format": "interstitial", "interval": 99, "instance": {"network": "ad_mob", "id": "i2"}},
            {"format": "rewarded", "interval": 45, "instance": {"network": "ad_mob", "id": "r"}},
            {"format": "rect", "instance": {"network": "unity_ads", "id": "u"}},
            {"format": "app_open", "instance": {"network": "iron_source", "id": "x"}},
            {"format": "banner", "instance": {"network": "ad_mob", "id": "b"}},
            {"format": "rewarded_interstitial", "instance": {"network": "facebook_ads", "id": "unconfigured"}},
            {"format": "video_wall"}
        ]})");
    // The unknown "something_else" is left out and does not stop the networks beside it. Comparing
    // sets makes the order in which the plugins were added irrelevant.
    EXPECT_EQ(native->Plugins(), (std::set<std::string>{"AdMob", "IronSource", "UnityAds"}));

    auto interstitial = std::dynamic_pointer_cast<GenericAd>(config->CreateAd(AdFormat::Interstitial));
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(interstitial->Interval(), 30.0f); // the first entry of a format wins
    EXPECT_EQ(native->CountCalls("AdMobBridgeCreateInterstitialAd"), 1u);
    // Creating the ad is the last thing the native side was asked, and its message is the unit id.
    // "i1" shows that the second interstitial entry contributes neither its interval nor its id.
    EXPECT_EQ(native->Calls().back().message, "i1");

    auto rewarded = std::dynamic_pointer_cast<GenericAd>(config->CreateAd(AdFormat::Rewarded));
    ASSERT_NE(rewarded, nullptr);
    // The 45 in the text is accepted but not applied, so the wrapper reports 0.
    EXPECT_EQ(rewarded->Interval(), 0.0f); // no interval for rewarded ads
    // A configured network that yields no real ad for the format still gets the usual wrapper,
    // with a null ad of the fitting kind inside: a null banner here, a null full-screen ad for
    // app_open below. An unconfigured network, further down, gets no wrapper at all.
    EXPECT_TRUE(Is<Kivo::NullBannerAd>(InnerOf<Kivo::Internal::ScreenBannerAd>(config->CreateAd(AdFormat::Rectangle))));
    EXPECT_TRUE(Is<Kivo::NullFullScreenAd>(InnerOf<GenericAd>(config->CreateAd(AdFormat::AppOpen))));
    EXPECT_TRUE(Is<Kivo::Internal::ScreenBannerAd>(config->CreateAd(AdFormat::Banner)));
    // An instance on a network that is not configured serves nothing.
    EXPECT_TRUE(Is<Kivo::NullAd>(config->CreateAd(AdFormat::RewardedInterstitial)));
}

TEST_F(AdsConfigTest, AWaterfallInsideAWaterfallIsAWaterfallAdInsideAWaterfallAd)
{
    auto config = Started(R"({"networks": [{"network": "ad_mob"}, {"network": "facebook_ads"}],
        "ads": [{"format": "interstitial", "instance": [
            {"network": "facebook_ads", "id": "f"},
            [{"network": "ad_mob", "id": "a1"}, {"network": "ad_mob", "id": "a2"}]]}]})");
    // Two layers come off here: InnerOf removes the GenericAd that each interstitial gets, and the
    // cast then checks that a waterfall was inside. If either is missing, outer is null and the
    // next line stops the test.
    auto outer = std::dynamic_pointer_cast<Kivo::MultiFullScreenAd>(InnerOf<GenericAd>(config->CreateAd(AdFormat::Interstitial)));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->Items().size(), 2u);
    // The items keep the order of the text. A single network ad sits in the waterfall behind a
    // guard, whereas the nested list at index 1 is a waterfall directly and holds "a1" and "a2"
    // itself.
    EXPECT_TRUE(Is<Kivo::Internal::GuardedFullScreenAd>(outer->Items()[0]));
    auto inner = std::dynamic_pointer_cast<Kivo::MultiFullScreenAd>(outer->Items()[1]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Items().size(), 2u);
}

TEST_F(AdsConfigTest, ASlowUnityStartIsPassedOverAfterItsTimeOut)
{
    // The simulated latency has to be in place before Initialize runs. Unity would need 60 s to
    // start, twelve times the 5 s that its "time_out" grants.
    native->SetProfile(Profile(R"({"networks": {"unity_ads": {"initialize_latency": 60}}})"));
    auto config = AdsConfig::Parse(R"({"networks": [{"network": "unity_ads", "app_id": "g", "time_out": 5},
                                                    {"network": "ad_mob"}]})");
    const double start = Now();
    Await(config->Initialize());
    // The wait is the time-out of 5 s and not the latency of 60 s; AdMob adds next to nothing. The
    // tolerance leaves room for the frames in which the waiting is done.
    EXPECT_NEAR(Now() - start, 5.0, 0.1);
    // Giving up on Unity must not end the chain: the network listed after it is still started,
    // once.
    EXPECT_EQ(native->CountCalls("AdMobBridgeInitialize"), 1u);
    Frames(60); // Unity's start-up ends in the background
}

// Needs no fixture, because parsing alone has to find these errors, before any network is started.
TEST(AdsConfigParse, BadTextsFailWithTheirKindOfError)
{
    using Json = Stage::Json;
    struct Case
    {
        const char* text;
        // Each value stands for one exception class of Json, which the switch below turns into the
        // expected type.
        enum
        {
            Missing,
            Type,
            NotJson
        } error;
    };
    // The two huge integers are chosen so that a careless narrowing to 32 bits would go unnoticed:
    // 4294967326 is 2^32 + 30 and would become a plausible interval of 30, and
    // -9223372036854775807 would become 1. They must fail as out of range instead. A boolean
    // interval is a type error too and does not count as 1.
    const Case cases[] = {
        {R"({"networks": [{"app_id": "x"}]})", Case::Missing},
        {R"({"networks": [{"network": "iron_source"}]})", Case::Missing},
        {R"({"networks": [{"network": "unity_ads"}]})", Case::Missing},
        {R"({"ads": [{"instance": {"network": "ad_mob"}}]})", Case::Missing},
        {R"({"ads": [{"format": "interstitial"}]})", Case::Missing},
        {R"({"ads": [{"format": "banner", "instance": {"id": "b"}}]})", Case::Missing},
        {R"({"ads": [{"format": "rewarded", "instance": [{"network": "ad_mob"}, {"id": "b"}]}]})", Case::Missing},
        {R"({"networks": {"network": "ad_mob"}})", Case::Type},
        {R"({"networks": [{"network": 5}]})", Case::Type},
        {R"({"networks": [{"network": "unity_ads", "app_id": "g", "time_out": "30"}]})", Case::Type},
        {R"({"networks": [{"network": "iron_source", "app_id": 7}]})", Case::Type},
        {R"({"ads": [{"format": "interstitial", "interval": "30", "instance": {"network": "ad_mob"}}]})", Case::Type},
        {R"({"ads": [{"format": "interstitial", "interval": true, "instance": {"network": "ad_mob"}}]})", Case::Type},
        {R"({"ads": [{"format": "interstitial", "instance": 3}]})", Case::Type},
        {R"({"ads": [{"format": "banner", "instance": {"network": "ad_mob", "id": 4}}]})", Case::Type},
        {R"({"ads": "none"})", Case::Type},
        {R"({"mediation": {"show_time_out": "long"}})", Case::Type},
        {R"({"mediation": {"retry_failed_loads": 1}})", Case::Type},
        {R"([])", Case::Type},
        {R"({"ads": [{"format": "interstitial", "interval": 4294967326, "instance": {"network": "ad_mob"}}]})",
         Case::Missing},
        {R"({"networks": [{"network": "unity_ads", "app_id": "g", "time_out": -9223372036854775807}]})",
         Case::Missing},
        {R"({"networks": [)", Case::NotJson},
        {"", Case::NotJson},
    };
    for (const auto& c : cases)
    {
        // EXPECT_THROW needs the exception type at compile time, so the table can only hold a tag
        // and each type needs its own branch.
        switch (c.error)
        {
        // A missing member, or an integer beyond int's range.
        case Case::Missing: EXPECT_THROW(AdsConfig::Parse(c.text), Json::out_of_range) << c.text; break;
        case Case::Type: EXPECT_THROW(AdsConfig::Parse(c.text), Json::type_error) << c.text; break;
        // Empty text is not an empty configuration: it fails here, as does text that breaks off.
        // "[]" is valid JSON whose root is no object, so it belongs to the type errors.
        case Case::NotJson: EXPECT_THROW(AdsConfig::Parse(c.text), Json::parse_error) << c.text; break;
        }
    }
    // Unknown members, unknown ids and members that are not read for a format are no errors.
    for (const char* text : {R"({"extra": 1, "networks": [{"network": "ad_mob", "app_id": 3, "time_out": "x"}]})",
                             R"({"ads": [{"format": "video_wall"}, {"format": "rewarded", "interval": "x",
                                          "instance": {"network": "nobody"}}]})",
                             R"({"ads": [{"format": "rect", "interval": "x", "instance": {"network": "ad_mob"}}]})"})
        EXPECT_NO_THROW(AdsConfig::Parse(text)) << text;
}

TEST(AdsConfigParse, TheMediationSettingsAndTheConnectionHostAreRead)
{
    auto config = AdsConfig::Parse(R"({"mediation": {"show_time_out": 30, "retry_failed_loads": false,
        "expire_loaded_ads": false, "ad_expiry": 60, "connection_test_host": "probe.example.net"}})");
    const auto& s = config->Settings();
    EXPECT_EQ(s.ShowTimeOut, 30.0);
    EXPECT_FALSE(s.RetryFailedLoads);
    EXPECT_FALSE(s.ExpireLoadedAds);
    EXPECT_EQ(s.AdExpiry, 60.0);
    // The text sets "ad_expiry" to 60 only, and app-open ads have an expiry of their own, which
    // stays at its default of 4 hours, 14400 s.
    EXPECT_EQ(s.AppOpenAdExpiry, 4 * 3600.0);
    EXPECT_EQ(s.ConnectionTestHost, "probe.example.net");
    // Held by value, because the parsed configuration is a temporary that is gone at the end of
    // this statement; a reference into it would dangle.
    const auto defaults = AdsConfig::Parse("{}")->Settings();
    EXPECT_EQ(defaults.ShowTimeOut, 120.0);
    EXPECT_TRUE(defaults.RetryFailedLoads && defaults.ExpireLoadedAds);
}

namespace
{
// A rewarded format served by one AdMob unit inside waterfalls nested that deep.
std::string NestedWaterfall(int depth)
{
    // Depth 2 gives "instance": [[{...}]], and depth 0 gives the bare object. Opening and closing
    // brackets always match, so the result is valid JSON and depth is the only thing a parser can
    // object to.
    return R"({"ads": [{"format": "rewarded", "instance": )" + std::string(depth, '[') +
           R"({"network": "ad_mob", "id": "deep"})" + std::string(depth, ']') + "}]}";
}
} // namespace

// Waterfalls may nest, but a configuration nested far deeper than any real one
// (50,000 levels in 100 KB of text) is refused like text that is not JSON,
// with a log line, before anything walks it; the ads manager is then not built.
TEST(AdsConfigParse, AConfigurationNestedTooDeepIsRefusedAsUnreadable)
{
    using Json = Stage::Json;
    const std::string deepText = NestedWaterfall(50000);
    {
        // The capture lives in its own block so that the count covers this one parse and not the
        // refusals that follow.
        Stage::LogCapture log;
        EXPECT_THROW(AdsConfig::Parse(deepText), Json::parse_error);
        EXPECT_EQ(log.Count(Stage::LogLevel::Error, "ads configuration nests deeper than"), 1u);
    }
    EXPECT_THROW(std::make_shared<Kivo::DefaultAdsManager>(deepText), Json::parse_error);
    // Depth anywhere in the text counts, not only in waterfalls.
    EXPECT_THROW(AdsConfig::Parse(R"({"extra": )" + std::string(50000, '[') + std::string(50000, ']') + "}"),
                 Json::parse_error);
    // A parsed node nested that deep is refused the same way.
    Json node = Json::object({{"network", "ad_mob"}});
    // Builds the nesting from the inside out, one array per pass. The moves matter: copying the
    // node would walk all the levels made so far on each pass.
    for (int i = 0; i < 50000; ++i)
    {
        Json wrapper = Json::array();
        wrapper.push_back(std::move(node));
        node = std::move(wrapper);
    }
    Json config = Json::object();
    config["ads"] = Json::array({Json::object({{"format", "rewarded"}})});
    config["ads"][0]["instance"] = std::move(node);
    // No text is read here, so a check on brackets in the text cannot help; the overload that
    // takes a node has to measure the depth itself.
    EXPECT_THROW(AdsConfig::Parse(config), Json::parse_error);
    // Real nesting is far from the limit, and brackets inside texts do not nest.
    EXPECT_NO_THROW(AdsConfig::Parse(NestedWaterfall(40)));
    // The id is 100 opening brackets followed by an escaped quote and two braces. A depth count
    // that took the escaped quote for the end of the string would go on to count those braces as
    // nesting.
    EXPECT_NO_THROW(AdsConfig::Parse(R"({"ads": [{"format": "rewarded", "instance": {"network": "ad_mob", "id": ")" +
                                     std::string(100, '[') + R"(\"{{"}}]})"));
}
