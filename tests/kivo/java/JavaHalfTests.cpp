// Kivo's Java half on the embedded JVM, beyond the flows the shared Kivo tests
// run through it: the stand-in activity, reports from Java threads, the
// callback tags of asynchronous calls, floods from many Java threads, local
// references, text outside the basic plane, exceptions both ways, and
// callbacks that outlive the bridge. Every JNI call is checked by the JVM.
#include "KivoFixture.h"

#include "kivo/Android/Kivo/Internal/JniStrings.h"
#include "kivo/Runtime/Kivo/DefaultAdsManager.h"
#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/Platform.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace KivoTests;
using Kivo::AdResult;
namespace Jni = Kivo::Internal::Jni;

namespace
{
class JavaHalfTest : public KivoFixture
{
protected:
    Kivo::Internal::MessageBridge& Bridge() { return Kivo::PluginManager::Bridge(); }
    JNIEnv* Env() { return Jni::Env(native->Vm()); }

    Jni::Local<jclass> Class(const char* name)
    {
        Jni::Local<jclass> cls(Env(), Env()->FindClass(name));
        Jni::Check(Env(), name);
        return cls;
    }
    jmethodID Static(jclass cls, const char* name, const char* signature)
    {
        return Jni::StaticMethod(Env(), cls, name, signature);
    }
    std::string CallText(jclass cls, jmethodID method, jobject argument = nullptr)
    {
        Jni::Local<jstring> text(Env(), static_cast<jstring>(Env()->CallStaticObjectMethod(cls, method, argument)));
        Jni::Check(Env(), "a probe");
        return Jni::ToUtf8(Env(), text.Get());
    }

    // The callback tags of every asynchronous call the Java half received.
    std::vector<std::string> CallbackTags()
    {
        std::vector<std::string> tags;
        for (const auto& call : native->Calls())
        {
            auto node = Stage::Json::parse(call.message, nullptr, false);
            if (node.is_object() && node.contains("callback_tag")) tags.push_back(node["callback_tag"]);
        }
        return tags;
    }
};
} // namespace

TEST_F(JavaHalfTest, ARewardedAdShownThroughTheAdsManagerCompletesWithItsReward)
{
    struct Case
    {
        const char* profile;
        AdResult expected;
    };
    const Case cases[] = {
        {R"({"networks": {"ad_mob": {"reward_rate": 1}}})", AdResult::Completed},
        {R"({"networks": {"ad_mob": {"reward_rate": 0}}})", AdResult::Canceled},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        native->SetProfile(Profile(c.profile));
        const std::string id = "rewarded" + std::to_string(n++);
        auto manager = std::make_shared<Kivo::DefaultAdsManager>(
            R"({"networks": [{"network": "ad_mob"}],
                "ads": [{"format": "rewarded", "instance": {"network": "ad_mob", "id": ")" +
            id + R"("}}]})");
        ASSERT_TRUE(Await(manager->Initialize()));
        Frames(1.0);
        ASSERT_TRUE(manager->RewardedAd()->IsLoaded()) << c.profile;
        EXPECT_EQ(Await(manager->RewardedAd()->Show()), c.expected) << c.profile;
        EXPECT_EQ(native->CountCalls("AdMobRewardedAd_show_" + id), 1u);
        EXPECT_EQ(native->CountSent("AdMobRewardedAd_onClosed_" + id), 1u);
    }
}

TEST_F(JavaHalfTest, ThePluginsGetTheHostsStandInActivity)
{
    auto manager = Class("com/kivo/internal/HostPluginManager");
    auto standIn = Class("com/kivo/internal/sim/StandInActivity");
    Jni::Local<jobject> given(
        Env(), Env()->CallStaticObjectMethod(manager.Get(), Static(manager.Get(), "activity", "()Ljava/lang/Object;")));
    Jni::Check(Env(), "HostPluginManager.activity");
    Jni::Local<jobject> current(Env(), Env()->CallStaticObjectMethod(
                                           standIn.Get(), Static(standIn.Get(), "currentActivity", "()Ljava/lang/Object;")));
    Jni::Check(Env(), "StandInActivity.currentActivity");
    ASSERT_TRUE(given);
    EXPECT_TRUE(Env()->IsSameObject(given.Get(), current.Get()));
    // The device the plug-ins reach through it is the profile's.
    native->SetProfile(Profile(R"({"device": {"version_code": "412"}})"));
    EXPECT_EQ(Kivo::Platform::GetVersionCode(), "412");
}

TEST_F(JavaHalfTest, AReportFromAJavaThreadRunsOnTheMainThreadInTheNextFrame)
{
    std::vector<std::string> got;
    int offMainThread = 0;
    Bridge().RegisterHandler(
        [&](const std::string& message) {
            if (!host->IsMainThread()) ++offMainThread;
            got.push_back(message);
        },
        "Test_report");
    auto probe = Class("com/kivo/test/Probe");
    const auto tag = Jni::NewString(Env(), "Test_report");
    const auto message = Jni::NewString(Env(), "from java");
    Env()->CallStaticVoidMethod(probe.Get(),
                                Static(probe.Get(), "sendFromNewThread", "(Ljava/lang/String;Ljava/lang/String;)V"),
                                tag.Get(), message.Get());
    Jni::Check(Env(), "sendFromNewThread");
    EXPECT_TRUE(got.empty()); // the Java thread has ended; its report waits for the frame
    host->Step(1.0 / 60.0);
    EXPECT_EQ(got, std::vector<std::string>{"from java"});
    EXPECT_EQ(offMainThread, 0);
}

TEST_F(JavaHalfTest, EachAsynchronousCallIsAnsweredOnceOnItsCallbackTag)
{
    Stage::LogCapture log;
    auto admob = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
    auto ironSource = Kivo::PluginManager::CreatePlugin<Kivo::IIronSource>();
    auto unity = Kivo::PluginManager::CreatePlugin<Kivo::IUnityAds>();
    auto starts = std::vector{admob->Initialize(), ironSource->Initialize("key"), unity->Initialize("game", true)};
    for (auto& start : starts) EXPECT_TRUE(Await(start));
    EXPECT_TRUE(Await(Kivo::Platform::TestConnection("www.example.org", 0.2f)));
    auto unityAd = unity->CreateRewardedAd("u");
    Await(unityAd->Load());
    // A plug-in that was never added refuses its start-up, once, too.
    EXPECT_EQ(Await(Bridge().CallAsync("FacebookAdsBridgeInitialize", "")), "false");
    Frames(10);

    std::vector<std::string> asked;
    for (const auto& tag : CallbackTags())
    {
        EXPECT_EQ(native->CountSent(tag), 1u) << tag;
        asked.push_back(tag.substr(0, tag.find_last_not_of("0123456789") + 1));
    }
    // Unity's guard asks twice (the first load answers with what the SDK has at once).
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"AdMobBridgeInitialize", "FacebookAdsBridgeInitialize",
                                               "IronSourceBridgeInitialize", "Platform_testConnection",
                                               "UnityAdsBridgeInitialize", "UnityAdsBridgeLoadRewardedAd"}));
    EXPECT_EQ(log.Count(Stage::LogLevel::Exception, "main-thread action failed"), 0u);
}

// Eight Java threads the JVM made report at once while the frames drain; every
// report reaches its handler on the main thread, each thread's in the order it
// sent them, and no JNI call leaves local references behind.
TEST_F(JavaHalfTest, EightJavaThreadsOfTenThousandReportsEachLoseNone)
{
    constexpr int Threads = 8;
    constexpr int PerThread = 10000;
    const auto reportsBefore = JniReports();
    std::vector<int> next(Threads, 0);
    int handled = 0;
    int outOfOrder = 0;
    int offMainThread = 0;
    Bridge().RegisterHandler(
        [&](const std::string& message) {
            if (!host->IsMainThread()) ++offMainThread;
            const auto colon = message.find(':');
            const int thread = std::stoi(message.substr(0, colon));
            const int seq = std::stoi(message.substr(colon + 1));
            if (seq != next[thread]) ++outOfOrder;
            next[thread] = seq + 1;
            ++handled;
        },
        "Test_flood");

    auto flood = Class("com/kivo/test/Probe$Flood");
    const auto tag = Jni::NewString(Env(), "Test_flood");
    Jni::Local<jobject> senders(Env(), Env()->NewObject(flood.Get(),
                                                        Jni::Method(Env(), flood.Get(), "<init>", "(Ljava/lang/String;II)V"),
                                                        tag.Get(), Threads, PerThread));
    Jni::Check(Env(), "the flood");
    const jmethodID finished = Jni::Method(Env(), flood.Get(), "finished", "()Z");
    for (;;)
    {
        const bool done = Env()->CallBooleanMethod(senders.Get(), finished);
        Jni::Check(Env(), "the flood's end");
        if (done) break;
        host->Step(1.0 / 60.0);
    }
    Env()->CallVoidMethod(senders.Get(), Jni::Method(Env(), flood.Get(), "join", "()V"));
    Jni::Check(Env(), "joining the flood");
    host->Step(1.0 / 60.0);

    EXPECT_EQ(handled, Threads * PerThread);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMainThread, 0);
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(next[t], PerThread);
    EXPECT_EQ(native->CountSent("Test_flood"), static_cast<std::size_t>(Threads * PerThread));
    EXPECT_EQ(JniReports(), reportsBefore);
}

// The game's main thread is attached to the JVM and never returns to Java, so a
// local reference it does not release is never released: thousands of calls
// would overflow the table a phone's VM keeps (512 entries); the desktop JVM's
// checked JNI reports any growth past its capacity.
TEST_F(JavaHalfTest, CallsFromTheMainThreadLeaveNoLocalReferences)
{
    const auto reportsBefore = JniReports();
    auto admob = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
    Await(admob->Initialize());
    for (int i = 0; i < 5000; ++i)
    {
        ASSERT_EQ(Bridge().Call("Platform_getVersionName", ""), "1.0.0");
        Bridge().Call("AdMobInterstitialAd_isLoaded_none", "");
    }
    for (int i = 0; i < 20; ++i)
    {
        const std::string id = "inter" + std::to_string(i);
        auto ad = admob->CreateInterstitialAd(id);
        EXPECT_TRUE(Await(ad->Load()));
        EXPECT_EQ(Await(ad->Show()), AdResult::Completed);
        EXPECT_TRUE(native->Unit("AdMobInterstitialAd", id).has_value());
        EXPECT_FALSE(native->Calls().empty());
        EXPECT_TRUE(native->Plugins().contains("AdMob"));
        Frames(0.2); // the shared display cap
    }
    EXPECT_EQ(JniReports(), reportsBefore);
}

// Threads the JVM did not make are attached when they first call into Java, and
// detached when they end.
TEST_F(JavaHalfTest, ReportsFromThreadsTheJvmDidNotMakeArriveToo)
{
    int handled = 0;
    Bridge().RegisterHandler([&](const std::string&) { ++handled; }, "Test_attached");
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < 500; ++i) native->SendFromNative("Test_attached", "x");
        });
    for (auto& s : senders) s.join();
    host->Step(1.0 / 60.0);
    EXPECT_EQ(handled, 2000);
}

TEST_F(JavaHalfTest, TextCrossesBothWaysWithoutLoss)
{
    struct Case
    {
        std::string utf8;
        std::vector<jint> codePoints;
    };
    const Case cases[] = {
        {"", {}},
        {"plain", {'p', 'l', 'a', 'i', 'n'}},
        {std::string("a\0b", 3), {'a', 0, 'b'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},                 // été
        {"\xE2\x9C\x93", {0x2713}},                                // a check mark
        {"\xF0\x9F\x98\x80 ok", {0x1F600, ' ', 'o', 'k'}},         // a face, outside the basic plane
        {"\xF4\x8F\xBF\xBF\xF0\x90\x80\x80", {0x10FFFF, 0x10000}}, // the planes' ends
    };
    auto probe = Class("com/kivo/test/Probe");
    const jmethodID codePoints = Static(probe.Get(), "codePoints", "(Ljava/lang/String;)[I");
    const jmethodID fromCodePoints = Static(probe.Get(), "fromCodePoints", "([I)Ljava/lang/String;");
    for (const auto& c : cases)
    {
        // C++ to Java: Java sees exactly these code points.
        const auto text = Jni::NewString(Env(), c.utf8);
        Jni::Local<jintArray> seen(
            Env(), static_cast<jintArray>(Env()->CallStaticObjectMethod(probe.Get(), codePoints, text.Get())));
        Jni::Check(Env(), "codePoints");
        std::vector<jint> got(static_cast<std::size_t>(Env()->GetArrayLength(seen.Get())));
        if (!got.empty()) Env()->GetIntArrayRegion(seen.Get(), 0, static_cast<jsize>(got.size()), got.data());
        EXPECT_EQ(got, c.codePoints) << c.utf8;

        // Java to C++: a Java string built from the code points reads as the same UTF-8.
        Jni::Local<jintArray> points(Env(), Env()->NewIntArray(static_cast<jsize>(c.codePoints.size())));
        if (!c.codePoints.empty())
            Env()->SetIntArrayRegion(points.Get(), 0, static_cast<jsize>(c.codePoints.size()), c.codePoints.data());
        EXPECT_EQ(CallText(probe.Get(), fromCodePoints, points.Get()), c.utf8);
    }
    // Through the whole bridge: the device's version name, and a report from the SDKs' thread.
    native->SetProfile(Profile(R"({"device": {"version_name": "2.0-\u03b2\ud83d\ude00"}})"));
    EXPECT_EQ(Kivo::Platform::GetVersionName(), "2.0-\xCE\xB2\xF0\x9F\x98\x80");
    std::string got;
    Bridge().RegisterHandler([&](const std::string& m) { got = m; }, "Test_text");
    const std::string report("\xF0\x9F\x98\x80\0!", 6);
    native->SendAfter(0, "Test_text", report);
    Frames(0.1);
    EXPECT_EQ(got, report);
}

TEST_F(JavaHalfTest, ALoneSurrogateFromJavaBecomesAReplacementCharacter)
{
    auto probe = Class("com/kivo/test/Probe");
    const jchar units[] = {'a', 0xD83D, 'b', 0xDE00};
    Jni::Local<jcharArray> array(Env(), Env()->NewCharArray(4));
    Env()->SetCharArrayRegion(array.Get(), 0, 4, units);
    EXPECT_EQ(CallText(probe.Get(), Static(probe.Get(), "fromUnits", "([C)Ljava/lang/String;"), array.Get()),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST_F(JavaHalfTest, ExceptionsCrossBothWays)
{
    // A Java exception comes back as a C++ one.
    auto probe = Class("com/kivo/test/Probe");
    const auto message = Jni::NewString(Env(), "on purpose");
    Env()->CallStaticVoidMethod(probe.Get(), Static(probe.Get(), "fail", "(Ljava/lang/String;)V"), message.Get());
    try
    {
        Jni::Check(Env(), "Probe.fail");
        FAIL() << "no exception";
    }
    catch (const Jni::JavaException& e)
    {
        EXPECT_STREQ(e.what(), "Probe.fail: java.lang.IllegalStateException: on purpose");
    }
    EXPECT_FALSE(Env()->ExceptionCheck());

    // A C++ failure inside a native method reaches the Java caller as a RuntimeException:
    // the thread helper's queue is empty; a delayed key that is not there finds nothing.
    const jmethodID run = Static(probe.Get(), "runOnMainThread", "(ZI)Ljava/lang/String;");
    Jni::Local<jstring> failure(Env(), static_cast<jstring>(Env()->CallStaticObjectMethod(probe.Get(), run, JNI_FALSE, 0)));
    Jni::Check(Env(), "runOnMainThread");
    EXPECT_EQ(Jni::ToUtf8(Env(), failure.Get()), "Queue empty.");
    Jni::Local<jstring> none(Env(), static_cast<jstring>(Env()->CallStaticObjectMethod(probe.Get(), run, JNI_TRUE, 7)));
    Jni::Check(Env(), "runOnMainThread");
    EXPECT_EQ(Jni::ToUtf8(Env(), none.Get()), "");

    // A handler that fails on the main thread fails the Java sender on the main thread.
    Bridge().RegisterHandler([](const std::string&) { throw std::runtime_error("handler broke"); }, "Test_broken");
    EXPECT_THROW(native->SendFromNative("Test_broken", ""), Jni::JavaException);
}

TEST_F(JavaHalfTest, ACallbackKeptPastTheBridgesEndDropsItsReports)
{
    auto probe = Class("com/kivo/test/Probe");
    Env()->CallStaticVoidMethod(probe.Get(), Static(probe.Get(), "keepCallback", "()V"));
    Jni::Check(Env(), "keepCallback");
    Kivo::PluginManager::Shutdown();
    Stage::LogCapture log;
    const auto tag = Jni::NewString(Env(), "Test_late");
    const auto message = Jni::NewString(Env(), "");
    Env()->CallStaticVoidMethod(probe.Get(),
                                Static(probe.Get(), "sendThroughKept", "(Ljava/lang/String;Ljava/lang/String;)V"),
                                tag.Get(), message.Get());
    Jni::Check(Env(), "sendThroughKept");
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "after the bridge stopped; dropped: Test_late"), 1u);
    // The Java half itself has no game to send to any more.
    native->SendFromNative("Test_later", "");
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "no game to send \"Test_later\""), 1u);
}

TEST(JniStrings, ModifiedUtf8HasNoNulByteAndSplitsSupplementaryCharacters)
{
    struct Case
    {
        std::string utf8;
        std::string modified;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {std::string("a\0b", 3), "a\xC0\x80"
                                 "b"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xE2\x9C\x93", "\xE2\x9C\x93"},
        {"\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
        {"\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Jni::ToModifiedUtf8(c.utf8), c.modified);
        EXPECT_EQ(Jni::FromModifiedUtf8(c.modified), c.utf8);
    }
}

TEST(JniStrings, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    const std::string fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> toJava[] = {
        {"\xFF", fffd},                           // never a UTF-8 byte
        {"a\x80"
         "b",
         "a" + fffd + "b"},                       // a continuation without a lead
        {"\xC3", fffd},                           // cut short
        {"\xE2\x9C"
         "b",
         fffd + "b"},                             // cut short before another character
        {"\xC0\xAF", fffd},                       // overlong
        {"\xED\xA0\x80", fffd},                   // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", fffd},               // past U+10FFFF
    };
    for (const auto& [in, out] : toJava) EXPECT_EQ(Jni::ToModifiedUtf8(in), out) << in;
    const std::pair<std::string, std::string> fromJava[] = {
        {"\xED\xA0\xBD", fffd},                   // a high surrogate alone
        {"\xED\xA0\xBD"
         "x",
         fffd + "x"},                             // a high surrogate before a letter
        {"\xED\xB8\x80", fffd},                   // a low surrogate alone
    };
    for (const auto& [in, out] : fromJava) EXPECT_EQ(Jni::FromModifiedUtf8(in), out) << in;
}
