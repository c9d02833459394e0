// The IronSource plug-in. The network keeps one banner, one interstitial and
// one rewarded ad whatever the ids asked for, and reports on fixed tags.
#pragma once

#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/Internal/NetworkBridge.h"

#include <vector>

namespace Kivo::Internal
{

class DefaultBannerAd;
class IronSourceInterstitialAd;
class IronSourceRewardedAd;

// Derives from enable_shared_from_this because the banner's destroy callback needs a weak
// reference to the plug-in.
class IronSource : public IIronSource, public std::enable_shared_from_this<IronSource>
{
public:
    IronSource(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);
    ~IronSource() override;

    Stage::Task<bool> Initialize(std::string appKey) override;
    std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, IronSourceBannerAdSize size) override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) override;
    // Returns true only if a banner existed and the native side agreed to destroy it. It is not
    // part of the overridden interface; the banner's own destroy callback calls it.
    bool DestroyBannerAd(const std::string& adId);

private:
    void Register(const std::string& tag, MessageHandler handler);

    std::function<void()> _destroyer;
    NetworkBridge _net;
    // Set and cleared together with _bannerInner: both are null or neither is.
    std::shared_ptr<IBannerAd> _bannerAd;
    std::shared_ptr<DefaultBannerAd> _bannerInner;
    // Receives the reports, while _interstitialWrapper is what callers get. Once made, the pair
    // stays until the plug-in is destroyed, as does the rewarded pair.
    std::shared_ptr<IronSourceInterstitialAd> _interstitialAd;
    std::shared_ptr<IFullScreenAd> _interstitialWrapper;
    std::shared_ptr<IronSourceRewardedAd> _rewardedAd;
    std::shared_ptr<IFullScreenAd> _rewardedWrapper;
    std::vector<std::string> _registered;
};

} // namespace Kivo::Internal
