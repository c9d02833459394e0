// The Unity Ads plug-in: banners on the bridge, and per id one interstitial
// or rewarded ad whose reports arrive on the network's fixed tags with the
// ad id in the payload.
#pragma once

#include "kivo/Runtime/Kivo/IUnityAds.h"
#include "kivo/Runtime/Kivo/Internal/NetworkBridge.h"

#include <map>
#include <vector>

namespace Kivo::Internal
{

class UnityFullScreenAd;

class UnityAds : public IUnityAds, public std::enable_shared_from_this<UnityAds>
{
public:
    UnityAds(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);
    ~UnityAds() override;

    Stage::Task<bool> Initialize(std::string gameId, bool testModeEnabled) override;
    std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, UnityBannerAdSize size) override;
    std::shared_ptr<IFullScreenAd> CreateInterstitialAd(const std::string& adId) override;
    std::shared_ptr<IFullScreenAd> CreateRewardedAd(const std::string& adId) override;
    bool DestroyAd(const std::string& adId);

    IMessageBridge& Bridge() const { return _net.Bridge(); }
    void ShowRewardedAd(const std::string& adId);
    bool Displaying() const { return _displaying; }

private:
    struct Entry
    {
        std::shared_ptr<IFullScreenAd> wrapper;
        std::shared_ptr<UnityFullScreenAd> ad;
    };
    template <class Ad> std::shared_ptr<IFullScreenAd> CreateFullScreenAd(const std::string& adId);
    UnityFullScreenAd* Find(const std::string& adId) const;
    void Register(const std::string& tag, MessageHandler handler);

    std::function<void()> _destroyer;
    NetworkBridge _net;
    bool _displaying = false;
    std::string _adId;
    std::map<std::string, Entry> _fullScreenAds;
    std::vector<std::string> _registered;
};

} // namespace Kivo::Internal
