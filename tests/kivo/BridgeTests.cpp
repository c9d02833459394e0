// The message bridge's wire: callback tags of asynchronous calls, the handler
// table and its three errors, the plug-in table, the connection test. The
// records and helpers that need no native half are in HelperTests.cpp.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IAdjust.h"
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/Platform.h"

#include <clocale>
#include <stdexcept>

using namespace KivoTests;
using Kivo::Internal::MessageBridge;

namespace
{
// Adds to the shared fixture a way to see which callback tags went over the wire. The tests read
// these tags because a reply finds its waiting call through them alone.
class BridgeTest : public KivoFixture
{
protected:
    MessageBridge& Bridge() { return Kivo::PluginManager::Bridge(); }

    // Callback tags of every asynchronous call the native side received, in order.
    std::vector<std::string> CallbackTags()
    {
        // Parsing is told not to throw, so a message that is plain text or empty gives a value
        // that is no object and is passed over. Only envelopes with a callback_tag member count,
        // which leaves out synchronous calls such as addPlugin.
        std::vector<std::string> tags;
        for (const auto& call : native->Calls())
        {
            auto node = Stage::Json::parse(call.message, nullptr, false);
            if (node.is_object() && node.contains("callback_tag")) tags.push_back(node["callback_tag"]);
        }
        return tags;
    }
};

// A plug-in type with no entry in the plug-in table, used to reach the error path of CreatePlugin.
class IUnknownPlugin : public Kivo::IPlugin
{
};
} // namespace

TEST_F(BridgeTest, AsynchronousCallsNumberTheirCallbackTagsAcrossTags)
{
    // One counter serves all tags: the two start-up calls take 0 and 1, and the connection test
    // takes 2 instead of starting again at 0. The first number is 0 because the test begins with a
    // bridge that has made no asynchronous call yet.
    auto first = Bridge().CallAsync("AdMobBridgeInitialize", "");
    auto second = Bridge().CallAsync("AdMobBridgeInitialize", "");
    auto third = Bridge().CallAsync("Platform_testConnection", R"({"host_name":"h","time_out":1.0})");
    EXPECT_EQ(CallbackTags(), (std::vector<std::string>{"AdMobBridgeInitialize0", "AdMobBridgeInitialize1",
                                                        "Platform_testConnection2"}));
    // The envelope carries the inner message unchanged, after the callback tag.
    EXPECT_EQ(native->Calls().back().message,
              R"({"callback_tag":"Platform_testConnection2","message":"{\"host_name\":\"h\",\"time_out\":1.0}"})");
    // Sending the call does not complete it. The reply arrives while Await lets time pass.
    EXPECT_FALSE(first.IsCompleted());
    // AdMob was never added, so its start-up reports false; the connection test succeeds.
    EXPECT_EQ(Await(first), "false");
    EXPECT_EQ(Await(second), "false");
    EXPECT_EQ(Await(third), "true");
    // The handler behind a callback tag is removed once its reply has come, so the table does not
    // grow with finished calls.
    EXPECT_FALSE(Bridge().FindHandler("AdMobBridgeInitialize0").has_value());
}

TEST_F(BridgeTest, ASecondReplyOnAUsedCallbackTagFailsOnlyItsOwnDispatch)
{
    Stage::LogCapture log;
    // This is the first asynchronous call of the test, so its callback tag is
    // Platform_testConnection0, the name used for the stray replies below.
    auto call = Bridge().CallAsync("Platform_testConnection", R"({"host_name":"h","time_out":1.0})");
    EXPECT_EQ(Await(call), "true");
    bool laterRan = false;
    Bridge().RegisterHandler([&](const std::string&) { laterRan = true; }, "Later");
    // Both messages are due at once, with the failing one sent first. Only in this order does
    // laterRan prove that an error in one dispatch leaves the following message alone.
    native->SendAfter(0, "Platform_testConnection0", "false");
    native->SendAfter(0, "Later", "");
    Frames(0.1);
    EXPECT_EQ(log.Count(Stage::LogLevel::Exception, "Failed to call handler: Platform_testConnection0"), 1u);
    EXPECT_TRUE(laterRan);
    // The stray reply said false, yet the finished task keeps its first result.
    EXPECT_EQ(call.Result(), "true");
    try
    {
        // Called directly, CallCpp throws to its caller. For messages sent by the native side the
        // same error text ends up in the log as an Exception line.
        Bridge().CallCpp("Platform_testConnection0", "true");
        FAIL() << "no error";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Failed to call handler: Platform_testConnection0");
    }
}

TEST_F(BridgeTest, TheHandlerTableRefusesMisuseAndKeepsTheFirstHandler)
{
    std::string got;
    // Both handlers write to the same string with their own prefix, so the text shows which of
    // them ran: "first x" means that the refused registration did not replace the entry.
    Bridge().RegisterHandler([&](const std::string& m) { got = "first " + m; }, "Tag");
    try
    {
        Bridge().RegisterHandler([&](const std::string& m) { got = "second " + m; }, "Tag");
        FAIL() << "no error";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Failed to register handler: Tag");
    }
    Bridge().CallCpp("Tag", "x");
    EXPECT_EQ(got, "first x");
    try
    {
        // Tag is still registered here, so the error is about the unknown name and not about an
        // empty table.
        Bridge().DeregisterHandler("Other");
        FAIL() << "no error";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Failed to deregister handler: Other");
    }
    Bridge().DeregisterHandler("Tag");
    // After removal the tag is as unknown as one never registered, and a call on it throws.
    EXPECT_THROW(Bridge().CallCpp("Tag", "x"), std::invalid_argument);
}

TEST_F(BridgeTest, PluginsAreMadeOnceAndAnnouncedToTheNativeSideOnce)
{
    // The native side already knows the version before this test makes a plug-in.
    EXPECT_EQ(native->Version(), "2.7.1");
    auto a = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
    auto b = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(native->CountCalls("addPlugin"), 1u);
    EXPECT_TRUE(native->Plugins().contains("AdMob"));
    // The lookup fails before anything is sent, which is why the addPlugin count below is still 1.
    EXPECT_THROW(Kivo::PluginManager::CreatePlugin<IUnknownPlugin>(), std::out_of_range);
    EXPECT_EQ(native->CountCalls("addPlugin"), 1u);
}

TEST_F(BridgeTest, AdjustStartsWithItsRecordInDeclaredOrder)
{
    auto adjust = Kivo::PluginManager::CreatePlugin<Kivo::IAdjust>();
    Kivo::AdjustConfig config;
    // Only token and environment are set. The members left alone still go out with their defaults,
    // and Production travels as the number 1. The message is compared as text, so reordering the
    // record's members breaks this test.
    adjust->Initialize(config.SetToken("tzr4mnqeydsc").SetEnvironment(Kivo::AdjustEnvironment::Production));
    const auto calls = native->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().tag, "AdjustBridgeInitialize");
    EXPECT_EQ(calls.back().message,
              R"({"token":"tzr4mnqeydsc","environment":1,"logLevel":0,"eventBufferingEnabled":false})");
}

TEST_F(BridgeTest, PlatformQueriesReadTheDevice)
{
    native->SetProfile(Profile(R"({"device": {"version_name": "1.4.0", "version_code": "140", "density": 2.625,
                                              "view_width": 720, "view_height": 1280}})"));
    EXPECT_EQ(Kivo::Platform::GetVersionName(), "1.4.0");
    EXPECT_EQ(Kivo::Platform::GetVersionCode(), "140");
    EXPECT_EQ(Kivo::Platform::GetViewSize(), std::make_pair(720, 1280));
    // The density is read with a point whatever the machine's locale writes.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // The old locale was copied into a string because a later setlocale call may overwrite the
    // text its pointer refers to. German writes 2,625, so a parser that follows the locale would
    // stop at the point and give 2.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_FLOAT_EQ(Kivo::Platform::GetDensity(), 2.625f);
    // The locale belongs to the whole process and must be put back for later tests. A failed
    // EXPECT does not leave the function, so this line is still reached after one.
    std::setlocale(LC_NUMERIC, before.c_str());
}

TEST_F(BridgeTest, AConnectionTestIsTrueOnlyForAnExactTrue)
{
    struct Case
    {
        const char* profile;
        bool expected;
    };
    // The calls below wait at most 0.2: a latency of 0.05 stays under that and gives true, while
    // 0.5 exceeds it and gives false although the host is reachable.
    const Case cases[] = {
        {R"({"connection": {"reachable": true, "latency": 0.05}})", true},
        {R"({"connection": {"reachable": false}})", false},
        {R"({"connection": {"reachable": true, "latency": 0.5}})", false}, // slower than the time-out
    };
    for (const auto& c : cases)
    {
        native->SetProfile(Profile(c.profile));
        EXPECT_EQ(Await(Kivo::Platform::TestConnection("www.example.org", 0.2f)), c.expected) << c.profile;
    }
}
