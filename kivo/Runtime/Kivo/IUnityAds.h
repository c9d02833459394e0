/*
 * Describes the Unity Ads plug-in: an awaitable start that needs a game id and a test mode choice,
 * then create operations keyed by ad unit id.
 */
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <string>

namespace Kivo
{

enum class UnityBannerAdSize
{
    // The one size there is; CreateBannerAd still asks for it, as the other networks' banner
    // operations do.
    Normal = 0,
};

const char* ToString(UnityBannerAdSize size);

class IUnityAds : public IPlugin
{
public:
    virtual Stage::Task<bool> Initialize(std::string gameId, bool testModeEnabled) = 0;
    virtual std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, UnityBannerAdSize size) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) = 0;
    virtual std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) = 0;
};

} // namespace Kivo
