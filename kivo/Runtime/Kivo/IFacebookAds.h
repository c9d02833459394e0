/*
 * Describes the Facebook ads plug-in: an awaitable start, then create operations for banners,
 * interstitials and rewarded ads, each keyed by an ad unit id.
 */
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <string>

namespace Kivo
{

enum class FacebookBannerAdSize
{
    BannerHeight50 = 0,
    BannerHeight90 = 1,
    // A banner size like the others here; the full-screen ad comes from CreateInterstitialAd.
    Interstitial = 2,
    RectangleHeight250 = 3,
};

const char* ToString(FacebookBannerAdSize size);

class IFacebookAds : public IPlugin
{
public:
    virtual Stage::Task<bool> Initialize() = 0;
    virtual std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, FacebookBannerAdSize size) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) = 0;
};

} // namespace Kivo
