// The Facebook Audience Network plug-in: banners, interstitials and rewarded ads.
#pragma once

#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/Internal/NetworkBridge.h"

namespace Kivo::Internal
{

// Must be owned by a std::shared_ptr before ads are created: otherwise weak_from_this() is empty
// and the destroyers handed to the ads do nothing.
class FacebookAds : public IFacebookAds, public std::enable_shared_from_this<FacebookAds>
{
public:
    FacebookAds(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);

    Stage::Task<bool> Initialize() override;
    std::pair<int, int> GetBannerAdSize(FacebookBannerAdSize size);
    std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, FacebookBannerAdSize size) override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) override;
    // Called directly or through the destroyer of an ad, with the same id the ad was created with.
    bool DestroyAd(const std::string& adId);

private:
    // createTag names the native call that makes the unit, while prefix goes to the ad for its own
    // messages.
    std::shared_ptr<IFullScreenAd> CreateFullScreenAd(const std::string& createTag, const std::string& prefix,
                                                      const std::string& adId, AdResult (*parser)(const std::string&));
    std::function<void()> DestroyerOf(const std::string& adId);

    std::function<void()> _destroyer;
    // Supplies the bridge, logger and displayer that new full-screen ads are built with.
    NetworkBridge _net;
};

} // namespace Kivo::Internal
