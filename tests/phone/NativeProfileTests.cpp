// The simulated native half's profile is outside input: what it reads, and
// how a bad value keeps its default.
#include "platform/phone/NativeProfile.h"
#include "platform/stage/core/Log.h"

#include <gtest/gtest.h>

// Each test hands JSON text to NativeProfile::Parse and checks the optional profile it returns.
// Text whose root is an object gives a profile even when single values in it are bad: those values
// keep the defaults of DeviceProfile or NetworkBehaviour, and each one adds a warning under
// "native profile". Broken text, or a root that is not an object, gives no profile at all.
TEST(NativeProfile, ReadsTheDeviceTheConnectionAndEachNetwork)
{
    const auto profile = Phone::NativeProfile::Parse(R"({"seed": 9,
        "device": {"version_name": "2.0", "density": 3.0, "view_height": 2400},
        "connection": {"reachable": false, "latency": 1.5},
        "networks": {"ad_mob": {"fill_rate": 0.25, "load_latency": 4, "answer_shows": false,
                                "load_error_code": 7, "load_error_message": "gone"}}})");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->seed, 9u);
    EXPECT_EQ(profile->device.versionName, "2.0");
    EXPECT_EQ(profile->device.density, 3.0);
    EXPECT_EQ(profile->device.viewHeight, 2400);
    // The device object above names no width, so 1080 is the default: a partly filled object
    // leaves its other fields alone.
    EXPECT_EQ(profile->device.viewWidth, 1080);
    EXPECT_FALSE(profile->connection.reachable);
    EXPECT_EQ(profile->connection.latency, 1.5);
    const auto& admob = profile->Network("ad_mob");
    EXPECT_EQ(admob.fillRate, 0.25);
    EXPECT_EQ(admob.loadLatency, 4.0);
    EXPECT_FALSE(admob.answerShows);
    EXPECT_EQ(admob.loadErrorCode, 7);
    EXPECT_EQ(admob.loadErrorMessage, "gone");
    EXPECT_EQ(profile->Network("unity_ads").fillRate, 1.0); // not staged: the defaults
}

TEST(NativeProfile, ABadValueIsLoggedAndKeepsItsDefault)
{
    Stage::LogCapture log;
    const auto profile = Phone::NativeProfile::Parse(
        R"({"networks": {"ad_mob": {"fill_rate": 2, "show_latency": "slow", "create": 1}, "unity_ads": 3}})");
    ASSERT_TRUE(profile.has_value());
    const Phone::NetworkBehaviour defaults;
    EXPECT_EQ(profile->Network("ad_mob").fillRate, defaults.fillRate);
    EXPECT_EQ(profile->Network("ad_mob").showLatency, defaults.showLatency);
    EXPECT_EQ(profile->Network("ad_mob").create, defaults.create);
    // One warning for each bad value: a fill rate above its range, text for a latency, a number
    // for a flag, and a number where unity_ads needs an object. Parsing goes on after each, or the
    // count would stop at 1.
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "native profile"), 4u);
    EXPECT_FALSE(Phone::NativeProfile::Parse("[1, 2]").has_value());
    EXPECT_FALSE(Phone::NativeProfile::Parse("{").has_value());
}

TEST(NativeProfile, AnIntegerBeyondIntKeepsItsDefault)
{
    Stage::LogCapture log;
    // Each number would turn into a plausible int if it were merely cut to 32 bits: 4294967297 is
    // 2^32 + 1 and would become 1, -2147483649 would wrap to 2147483647, and the last, 2^64 - 1,
    // would become -1.
    const auto profile = Phone::NativeProfile::Parse(
        R"({"device": {"view_width": 4294967297, "view_height": -2147483649},
            "networks": {"ad_mob": {"load_error_code": 18446744073709551615}}})");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->device.viewWidth, Phone::DeviceProfile().viewWidth);
    EXPECT_EQ(profile->device.viewHeight, Phone::DeviceProfile().viewHeight);
    EXPECT_EQ(profile->Network("ad_mob").loadErrorCode, Phone::NetworkBehaviour().loadErrorCode);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "native profile"), 3u);
    EXPECT_FALSE(Phone::NativeProfile::Parse("{").has_value());
}
