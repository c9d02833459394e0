/*
 * Describes the ironSource plug-in: an awaitable start that needs an app key, then create
 * operations keyed by ad unit id.
 */
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <string>

namespace Kivo
{

enum class IronSourceBannerAdSize
{
    Banner = 0,
    Large = 1,
    Rectangle = 2,
};

const char* ToString(IronSourceBannerAdSize size);

class IIronSource : public IPlugin
{
public:
    // The key is taken by value, so a coroutine implementation keeps its own copy across
    // suspension; a reference could dangle.
    virtual Stage::Task<bool> Initialize(std::string appKey) = 0;
    virtual std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, IronSourceBannerAdSize size) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) = 0;
};

} // namespace Kivo
