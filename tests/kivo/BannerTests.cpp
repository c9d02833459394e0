// Banners: native corner bookkeeping, screen-space conversion, the lazy
// banner's remembered settings and the banner waterfall.
#include "KivoFixture.h"

#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/Internal/LazyBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/ScreenBannerAd.h"
#include "kivo/Runtime/Kivo/MultiBannerAd.h"

using namespace KivoTests;

namespace
{
class BannerTest : public KivoFixture
{
protected:
    // Start-up is awaited before the plugin is handed out, so tests can create banners straight
    // away.
    std::shared_ptr<Kivo::IAdMob> AdMob()
    {
        auto plugin = Kivo::PluginManager::CreatePlugin<Kivo::IAdMob>();
        EXPECT_TRUE(Await(plugin->Initialize()));
        return plugin;
    }
    // The placement calls the native side received for one banner, in order.
    std::vector<std::string> PlacementCalls(const std::string& prefix, const std::string& id)
    {
        // A tag is made of prefix, operation and id, such as "AdMobBannerAd_setPosition_rect". The
        // result drops prefix and id and appends the message, giving "_setPosition_" followed by
        // its JSON, so loads and other banners do not show up.
        std::vector<std::string> out;
        for (const auto& call : native->Calls())
            for (const char* op : {"_setVisible_", "_setPosition_", "_setSize_"})
                if (call.tag == prefix + op + id) out.push_back(std::string(op) + call.message);
        return out;
    }
};
} // namespace

TEST_F(BannerTest, AnAnchoredPositionIsSentAsTheTopLeftCorner)
{
    auto banner = AdMob()->CreateBannerAd("rect", Kivo::AdMobBannerAdSize::MediumRectangle);
    ASSERT_NE(banner, nullptr);
    banner->SetAnchor({0.5f, 0.5f});
    banner->SetSize({300, 250});
    // Setting the anchor and the size may send calls of their own; clearing them leaves only what
    // SetPosition causes. Its corner is 400 - 300 / 2 = 250 and 600 - 250 / 2 = 475.
    native->ClearCalls();
    banner->SetPosition({400, 600});
    EXPECT_EQ(PlacementCalls("AdMobBannerAd", "rect"), (std::vector<std::string>{R"(_setPosition_{"x":250,"y":475})"}));
    const auto unit = native->Unit("AdMobBannerAd", "rect");
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(std::make_pair(unit->x, unit->y), std::make_pair(250, 475));
}

TEST_F(BannerTest, ResizingACentredBannerKeepsItsCentreAndThenSendsTheSize)
{
    auto banner = AdMob()->CreateBannerAd("rect", Kivo::AdMobBannerAdSize::MediumRectangle);
    banner->SetSize({300, 250});
    banner->SetAnchor({0.5f, 0.5f});
    banner->SetPosition({400, 600}); // corner (250, 475)
    native->ClearCalls();
    // The anchored point (400, 600) stays where it is, so the corner has to move: 400 - 320 / 2 =
    // 240 and 600 - 50 / 2 = 575. The new corner is sent before the new size.
    banner->SetSize({320, 50});
    EXPECT_EQ(PlacementCalls("AdMobBannerAd", "rect"),
              (std::vector<std::string>{R"(_setPosition_{"x":240,"y":575})", R"(_setSize_{"width":320,"height":50})"}));
}

TEST_F(BannerTest, TheNativeSizeIsTheNetworksSizeInPixels)
{
    auto banner = AdMob()->CreateBannerAd("rect", Kivo::AdMobBannerAdSize::MediumRectangle);
    // 300 x 250 density units at density 2.625; anchoring at the centre moves the corner by half of it.
    native->ClearCalls();
    // The size in pixels is 300 * 2.625 = 787.5 and 250 * 2.625 = 656.25, cut to 787 x 656. With
    // the position still at the origin, half of that puts the corner at -393 and -328.
    banner->SetAnchor({0.5f, 0.5f});
    EXPECT_EQ(PlacementCalls("AdMobBannerAd", "rect"), (std::vector<std::string>{R"(_setPosition_{"x":-393,"y":-328})"}));
}

TEST_F(BannerTest, ScreenSpaceIsFlippedToTheNativeSidesTopLeftOrigin)
{
    // The flip needs the height of the view, so it is fixed at 1000 to make the numbers below
    // predictable.
    native->SetProfile(Profile(R"({"device": {"view_width": 800, "view_height": 1000}})"));
    auto inner = AdMob()->CreateBannerAd("rect", Kivo::AdMobBannerAdSize::MediumRectangle);
    auto banner = std::make_shared<Kivo::Internal::ScreenBannerAd>(inner);
    banner->SetSize({300, 250});
    banner->SetAnchor({0.5f, 0.25f}); // a quarter up from the bottom = three quarters down from the top
    native->ClearCalls();
    // Measured from the top, the anchor is 0.75 of the height: 700 - 0.75 * 250 = 512.5, sent as
    // 512. Across, nothing is flipped: 400 - 300 / 2 = 250.
    banner->SetPosition({400, 300}); // 300 up from the bottom = 700 down from the top
    EXPECT_EQ(PlacementCalls("AdMobBannerAd", "rect"),
              (std::vector<std::string>{R"(_setPosition_{"x":250,"y":512})"}));
}

TEST_F(BannerTest, ALazyBannerAppliesItsSettingsInOrderOnceTheBannerExists)
{
    auto lazy = std::make_shared<Kivo::Internal::LazyBannerAd>();
    lazy->SetIsVisible(true);
    lazy->SetAnchor({0.5f, 0.5f});
    lazy->SetPosition({400, 600});
    lazy->SetSize({300, 250});
    EXPECT_FALSE(lazy->IsLoaded());
    // With no banner behind it yet, a load ends as failed instead of waiting for one to arrive.
    EXPECT_FALSE(Await(lazy->Load()));

    auto inner = AdMob()->CreateBannerAd("rect", Kivo::AdMobBannerAdSize::MediumRectangle);
    native->ClearCalls();
    // Replays the remembered settings one by one, so the corner is sent three times. The position
    // is first worked out from the native size, 400 - 393.5 = 6.5, sent as 6, and 600 - 328 = 272;
    // the size of 300 x 250 then corrects it to (250, 475).
    lazy->SetAd(inner);
    // Visibility, anchor (from the native size 787 x 656), position, then size.
    EXPECT_EQ(PlacementCalls("AdMobBannerAd", "rect"),
              (std::vector<std::string>{R"(_setVisible_true)", R"(_setPosition_{"x":-393,"y":-328})",
                                        R"(_setPosition_{"x":6,"y":272})", R"(_setPosition_{"x":250,"y":475})",
                                        R"(_setSize_{"width":300,"height":250})"}));
    // Handing over the banner starts its load by itself, once; the test does not call Load again.
    EXPECT_EQ(native->CountCalls("AdMobBannerAd_load_rect"), 1u);
    Frames(1.0);
    EXPECT_TRUE(lazy->IsLoaded());
}

TEST_F(BannerTest, TheBestLoadedBannerOfAWaterfallIsTheOneOnShow)
{
    // The preferred banner is made the slower one, 3 s against 1 s, so that there is a time when
    // only the second choice is loaded.
    native->SetProfile(Profile(R"({"networks": {"ad_mob": {"load_latency": 3}, "facebook_ads": {"load_latency": 1}}})"));
    auto first = AdMob()->CreateBannerAd("first", Kivo::AdMobBannerAdSize::Normal);
    auto facebook = Kivo::PluginManager::CreatePlugin<Kivo::IFacebookAds>();
    Await(facebook->Initialize());
    auto second = facebook->CreateBannerAd("second", Kivo::FacebookBannerAdSize::BannerHeight50);
    auto waterfall = std::make_shared<Kivo::MultiBannerAd>();
    // The order of adding is the order of preference.
    waterfall->AddItem(first);
    waterfall->AddItem(second);
    const auto visible = [&](const char* prefix, const char* id) { return native->Unit(prefix, id)->visible; };

    waterfall->SetIsVisible(true); // starts loading both
    // After 1.5 s only the Facebook banner has loaded, so it stands in for the first.
    Frames(1.5);
    EXPECT_EQ(waterfall->ActiveItem(), second.get());
    EXPECT_TRUE(visible("FacebookBannerAd", "second"));
    EXPECT_FALSE(visible("AdMobBannerAd", "first"));
    // At 3.5 s the first banner has loaded too and takes over. The second must be hidden in the
    // same change, or both would be on screen together.
    Frames(2.0);
    EXPECT_EQ(waterfall->ActiveItem(), first.get());
    EXPECT_TRUE(visible("AdMobBannerAd", "first"));
    EXPECT_FALSE(visible("FacebookBannerAd", "second"));
}
