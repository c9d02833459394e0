// Observer bookkeeping, the ad event, null ads and the null services.
#include "kivo/Runtime/Kivo/AdEvent.h"
#include "kivo/Runtime/Kivo/AnalyticsUtils.h"
#include "kivo/Runtime/Kivo/NullAd.h"
#include "kivo/Runtime/Kivo/NullBannerAd.h"
#include "kivo/Runtime/Kivo/NullFullScreenAd.h"
#include "kivo/Runtime/Kivo/NullLogManager.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"
#include "platform/stage/core/Log.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Kivo;

TEST(ObserverManager, DispatchesInAddingOrderAndNeverReusesIds)
{
    ObserverManager<AdObserver> manager;
    std::vector<int> reached;
    auto observer = [&](int n) {
        AdObserver o;
        // n is captured by value because the parameter is gone once this lambda returns; reached
        // lives as long as the test.
        o.OnClicked = [&reached, n] { reached.push_back(n); };
        return o;
    };
    EXPECT_EQ(manager.AddObserver(observer(1)), 0);
    EXPECT_EQ(manager.AddObserver(observer(2)), 1);
    EXPECT_EQ(manager.AddObserver(observer(3)), 2);
    EXPECT_TRUE(manager.RemoveObserver(1));
    EXPECT_FALSE(manager.RemoveObserver(1));
    manager.AddObserver(AdObserver{}); // all callbacks empty: skipped
    manager.DispatchEvent([](const AdObserver& o) {
        if (o.OnClicked) o.OnClicked();
    });
    EXPECT_EQ(reached, (std::vector<int>{1, 3}));
    // Ids count the adds, not the observers still held: 0, 1 and 2 went to the first three, the
    // empty observer used up 3, and the removed 1 is not handed out again, so this one gets 4.
    EXPECT_EQ(manager.AddObserver(observer(5)), 4);
}

TEST(ObserverHandle, ClearRunsEachRollbackOnceAndUnbinds)
{
    ObserverManager<AdObserver> manager;
    ObserverHandle handle;
    int clicks = 0;
    AdObserver o;
    o.OnClicked = [&] { ++clicks; };
    // The same observer is added twice, so a Clear that left either registration behind would show
    // up as a click below.
    handle.Bind<AdObserver>(manager).AddObserver(o).AddObserver(o);
    int rollbacks = 0;
    handle.Add([&] { ++rollbacks; });
    handle.Clear();
    // The second Clear finds the handle already emptied, which is why the rollback count stays at
    // 1.
    handle.Clear();
    EXPECT_EQ(rollbacks, 1);
    manager.DispatchEvent([](const AdObserver& x) {
        if (x.OnClicked) x.OnClicked();
    });
    EXPECT_EQ(clicks, 0);
}

TEST(AdEvent, NamesFormatAndResultByTheTables)
{
    const AdEvent event(AdFormat::Rectangle, AdResult::Capped);
    EXPECT_EQ(event.EventName(), "kivo_ad");
    const auto parameters = event.Parameters();
    EXPECT_EQ(std::get<std::string>(parameters.at("format")), "null");
    EXPECT_EQ(std::get<std::string>(parameters.at("result")), "capped");

    // The casts here and in the results below feed in numbers that match no name in the tables;
    // they must come out as "null", just as Banner and Null do.
    const std::pair<AdFormat, const char*> formats[] = {
        {AdFormat::AppOpen, "app_open"}, {AdFormat::Interstitial, "interstitial"},
        {AdFormat::RewardedInterstitial, "rewarded_interstitial"}, {AdFormat::Rewarded, "rewarded"},
        {AdFormat::Banner, "null"}, {AdFormat::Null, "null"}, {static_cast<AdFormat>(42), "null"}};
    for (const auto& [format, text] : formats) EXPECT_EQ(AnalyticsUtils::ParseAdFormat(format), text);
    const std::pair<AdResult, const char*> results[] = {
        {AdResult::Failed, "failed"}, {AdResult::Canceled, "canceled"}, {AdResult::Completed, "completed"},
        {AdResult::NotInitialized, "not_initialized"}, {AdResult::NotConfigured, "not_configured"},
        {AdResult::Capped, "capped"}, {AdResult::NoInternet, "no_internet"}, {AdResult::NotLoaded, "not_loaded"},
        {static_cast<AdResult>(-1), "null"}};
    for (const auto& [result, text] : results) EXPECT_EQ(AnalyticsUtils::ParseAdResult(result), text);
}

TEST(NullAds, AnswerAtOnceAndKeepTheBannerCorner)
{
    NullFullScreenAd ad;
    auto show = ad.Show();
    // No host runs in this test, so nothing could complete the task later: it has to be complete
    // on return, before its result is read.
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), AdResult::Failed);
    auto load = ad.Load();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_FALSE(load.Result());
    EXPECT_FALSE(ad.IsLoaded());

    NullBannerAd banner;
    banner.SetSize({300, 250});
    banner.SetAnchor({0.5f, 0.5f});
    banner.SetPosition({400, 600});
    // The corner is the position less anchor times size: 400 - 0.5 * 300 = 250 and 600 - 0.5 * 250
    // = 475.
    EXPECT_EQ(banner.Position(), glm::vec2(250, 475));
    banner.SetSize({320, 50});
    // A resize keeps the anchored point (400, 600) and works the corner out anew: 400 - 160 = 240
    // and 600 - 25 = 575.
    EXPECT_EQ(banner.Position(), glm::vec2(240, 575));
}

TEST(NullLogManager, WritesFileLineMemberAndMessage)
{
    Stage::LogCapture log;
    NullLogManager manager;
    manager.Log("hello", "Start", "/src/game/Engine/ManagerAds.cs", 12);
    manager.Log("", "Stop", "C:\\src\\Other.cs", 3);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Directories are cut off at either kind of slash, and an empty message takes its ": "
    // separator with it.
    EXPECT_EQ(lines[0].text, "ManagerAds.cs:12: Start: hello");
    EXPECT_EQ(lines[1].text, "Other.cs:3: Stop");
}
