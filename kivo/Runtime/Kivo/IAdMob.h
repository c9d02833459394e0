/*
 * Describes the AdMob plug-in as callers see it: an awaitable start, then one create operation per
 * ad kind, each keyed by an ad unit id. Banners also take a size.
 */
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <string>

namespace Kivo
{

enum class AdMobBannerAdSize
{
    // AdMob casts these values to int when it asks for a banner or its size, so renumbering them
    // changes what is passed on.
    Normal = 0,
    Large = 1,
    Smart = 2,
    MediumRectangle = 3,
};

const char* ToString(AdMobBannerAdSize size);

// Create operations yield null when the native side could not make the ad.
class IAdMob : public IPlugin
{
public:
    virtual Stage::Task<bool> Initialize() = 0;
    virtual std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, AdMobBannerAdSize size) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateAppOpenAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) = 0;
};

} // namespace Kivo
