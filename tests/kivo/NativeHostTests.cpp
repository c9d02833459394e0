// The desktop native half's answering rules: one answer per request, state
// that changes when the answer is delivered, request order among answers due
// together, seeded outcomes, spontaneous reloads.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "platform/phone/MessageBridgeImplDesktop.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <atomic>
#include <thread>

using namespace KivoTests;

namespace
{
class NativeHostTest : public KivoFixture
{
protected:
    Kivo::Internal::MessageBridge& Bridge() { return Kivo::PluginManager::Bridge(); }

    // Makes an AdMob interstitial unit natively and records every report of it.
    void MakeUnit(const std::string& id)
    {
        native->AddPlugin("AdMob");
        ASSERT_EQ(Bridge().Call("AdMobBridgeCreateInterstitialAd", id), "true");
        for (const char* report : {"_onLoaded_", "_onFailedToLoad_", "_onFailedToShow_", "_onClosed_", "_onClicked_"})
        {
            const std::string tag = "AdMobInterstitialAd" + std::string(report) + id;
            Bridge().RegisterHandler([this, tag](const std::string&) { reports.push_back(tag); }, tag);
        }
    }
    std::string Tag(const char* op, const std::string& id) { return "AdMobInterstitialAd" + std::string(op) + id; }

    std::vector<std::string> reports;
};
} // namespace

TEST_F(NativeHostTest, EachRequestGetsExactlyOneAnswerAndStateChangesWithIt)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 1.0, "show_latency": 3.0}}})"));
    MakeUnit("u");
    for (int i = 0; i < 3; ++i) Bridge().Call(Tag("_load_", "u"), "");
    Frames(0.9);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Bridge().Call(Tag("_isLoaded_", "u"), ""), "false");
    Frames(0.2);
    EXPECT_EQ(reports, std::vector<std::string>(3, Tag("_onLoaded_", "u")));
    EXPECT_EQ(Bridge().Call(Tag("_isLoaded_", "u"), ""), "true");

    reports.clear();
    Bridge().Call(Tag("_show_", "u"), "");
    Bridge().Call(Tag("_show_", "u"), ""); // already showing: refused, still one answer
    EXPECT_EQ(Bridge().Call(Tag("_isLoaded_", "u"), ""), "false"); // the SDK used its ad up
    Frames(10);
    EXPECT_EQ(reports, (std::vector<std::string>{Tag("_onFailedToShow_", "u"), Tag("_onClosed_", "u")}));
    EXPECT_EQ(native->PendingReplies(), 0u);
}

TEST_F(NativeHostTest, AnswersDueTogetherArriveInRequestOrder)
{
    MakeUnit("a");
    MakeUnit("b");
    for (const auto& order : {std::vector<std::string>{"a", "b"}, std::vector<std::string>{"b", "a"}})
    {
        reports.clear();
        for (int round = 0; round < 20; ++round)
            for (const auto& id : order) Bridge().Call(Tag("_load_", id), "");
        Frames(1.0);
        ASSERT_EQ(reports.size(), 40u);
        for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i], Tag("_onLoaded_", order[i % 2]));
    }
}

TEST_F(NativeHostTest, TheSameSeedStagesTheSameOutcomes)
{
    MakeUnit("u");
    const auto run = [&] {
        native->SetProfile(Profile(R"({"seed": 7, "networks": {"ad_mob": {"fill_rate": 0.5}}})"));
        reports.clear();
        for (int i = 0; i < 32; ++i)
        {
            Bridge().Call(Tag("_load_", "u"), "");
            Frames(0.6);
        }
        return reports;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    const auto fills = std::count(first.begin(), first.end(), Tag("_onLoaded_", "u"));
    EXPECT_GT(fills, 4);
    EXPECT_LT(fills, 28);
}

TEST_F(NativeHostTest, ALoadedUnitReloadsByItselfUntilItIsShown)
{
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 0.5, "reload_interval": 10}}})"));
    MakeUnit("u");
    Bridge().Call(Tag("_load_", "u"), "");
    Frames(30.6);
    EXPECT_EQ(reports, std::vector<std::string>(4, Tag("_onLoaded_", "u")));
    Bridge().Call(Tag("_show_", "u"), "");
    Frames(60);
    EXPECT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports.back(), Tag("_onClosed_", "u"));
}

TEST_F(NativeHostTest, UnitsTheSdkNeverMadeFailWhateverIsAsked)
{
    native->AddPlugin("AdMob");
    std::vector<std::string> got;
    Bridge().RegisterHandler([&](const std::string& m) { got.push_back(m); }, "AdMobInterstitialAd_onFailedToLoad_ghost");
    EXPECT_EQ(Bridge().Call("AdMobInterstitialAd_isLoaded_ghost", ""), "false");
    Bridge().Call("AdMobInterstitialAd_load_ghost", "");
    Frames(0.1);
    EXPECT_EQ(got, (std::vector<std::string>{R"({"code":0,"message":"Unknown ad unit."})"}));
    // A plug-in that was never added cannot make ads.
    EXPECT_EQ(Bridge().Call("FacebookAdsBridgeCreateInterstitialAd", "x"), "false");
}

#ifndef KIVO_TESTS_JAVA_HALF
// The desktop bridge's own delivery rules (through the Java half a message in flight keeps
// its peer alive instead, tests/kivo/java).

// A bridge that goes away while a message is being handed to it: its
// destruction, on another thread, waits until that delivery is over, and
// what falls due after it is dropped with a log line instead of reaching it.
TEST_F(NativeHostTest, ABridgeGoesAwayOnlyAfterTheDeliveryInFlight)
{
    Stage::LogCapture log;
    std::atomic<bool> destroyed{false};
    bool destroyedDuringDelivery = false;
    int delivered = 0;
    std::thread destroyer;
    std::unique_ptr<Phone::MessageBridgeImplDesktop> bridge;
    bridge = std::make_unique<Phone::MessageBridgeImplDesktop>(native, [&](const std::string&, const std::string&) {
        ++delivered;
        destroyer = std::thread([&] {
            bridge.reset();
            destroyed = true;
        });
        // Until the destroyer has either finished or is seen waiting for this delivery.
        while (!destroyed.load() && !log.Contains("waits for")) std::this_thread::yield();
        destroyedDuringDelivery = destroyed.load();
    });
    // Sent from the main thread, the message runs at once: the callback runs inside the delivery.
    native->SendFromNative("Test_inFlight", "");
    destroyer.join();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(destroyedDuringDelivery);
    EXPECT_TRUE(destroyed.load());

    native->SendAfter(0.5, "Test_late", "");
    Frames(1.0);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(log.Count(Stage::LogLevel::Warning, "\"Test_late\""), 1u);
}

// A bridge taken down by the message it is being handed does not wait for itself.
TEST_F(NativeHostTest, ABridgeTakenDownFromInsideItsOwnDeliveryGoesAtOnce)
{
    std::unique_ptr<Phone::MessageBridgeImplDesktop> bridge;
    bridge = std::make_unique<Phone::MessageBridgeImplDesktop>(
        native, [&](const std::string&, const std::string&) { bridge.reset(); });
    native->SendFromNative("Test_selfDetach", "");
    EXPECT_EQ(bridge, nullptr);
}
#endif

TEST_F(NativeHostTest, AnAnswerWhoseJobRanBeforeItWasDueIsStillDelivered)
{
    std::vector<std::string> got;
    Bridge().RegisterHandler([&](const std::string& m) { got.push_back(m); }, "Late_tag");
    native->SendAfter(0.5, "Late_tag", "late");
    // Someone waits for work due later (the world's chunk jobs do): the answer's job runs now, early.
    host->Workers().WaitDue(Now() + 1.0);
    EXPECT_TRUE(got.empty()); // not before it is due
    Frames(1.0);
    EXPECT_EQ(got, (std::vector<std::string>{"late"}));
    EXPECT_EQ(native->PendingReplies(), 0u);
}
