// The AdMob plug-in: starts the SDK and makes its banner and full-screen ad
// units (each a guarded bridge-backed ad, one per ad unit id).
#pragma once

#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/Internal/NetworkBridge.h"

namespace Kivo::Internal
{

// Must be owned by a std::shared_ptr. DestroyerOf uses weak_from_this, which yields an empty
// pointer for an object held any other way, and the ads' destroy callbacks would then do nothing.
class AdMob : public IAdMob, public std::enable_shared_from_this<AdMob>
{
public:
    AdMob(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);

    Stage::Task<bool> Initialize() override;
    // Not part of IAdMob, so it is reachable only through this class.
    std::pair<int, int> GetBannerAdSize(AdMobBannerAdSize size);
    std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, AdMobBannerAdSize size) override;
    std::shared_ptr<IFullScreenAd> CreateAppOpenAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateRewardedInterstitialAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) override;
    bool DestroyAd(const std::string& adId);

private:
    // createTag names the bridge operation and prefix goes to the new ad. The parser is a plain
    // function pointer, so it cannot carry state.
    std::shared_ptr<IFullScreenAd> CreateFullScreenAd(const std::string& createTag, const std::string& prefix,
                                                      const std::string& adId, AdResult (*parser)(const std::string&),
                                                      bool appOpen);
    // The returned callback may outlive this object.
    std::function<void()> DestroyerOf(const std::string& adId);

    std::function<void()> _destroyer;
    // Supplies the bridge, logger, displayer and network that each full-screen ad is built with.
    NetworkBridge _net;
};

} // namespace Kivo::Internal
