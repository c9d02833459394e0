// The one object through which a game reaches ads. It hands out stable ad
// objects per format at once, before any network has started (they answer
// NotInitialized until then), and fills them with the configured ads when
// Initialize has started the networks.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/IAdsManager.h"
#include "kivo/Runtime/Kivo/IAnalyticsManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Kivo
{

namespace Internal
{
class AdsConfig;
class Capper;
class LazyBannerAd;
} // namespace Internal

class DefaultAdsManager : public IAdsManager, public std::enable_shared_from_this<DefaultAdsManager>
{
public:
    // Throws what AdsConfig::Parse throws for a bad configuration text.
    explicit DefaultAdsManager(const std::string& configText);
    DefaultAdsManager(const std::string& configText, std::shared_ptr<IAnalyticsManager> analyticsManager);
    ~DefaultAdsManager() override;

    // The first call starts the networks; every call returns the same task.
    Stage::Task<bool> Initialize();

    std::shared_ptr<IBannerAd> RectangleAd() const override;
    std::shared_ptr<IFullScreenAd> InterstitialAd() const override;
    std::shared_ptr<IFullScreenAd> RewardedAd() const override;
    // Every handed-out ad, also those the game does not use.
    std::shared_ptr<IBannerAd> BannerAd(AdFormat format) const;
    std::shared_ptr<IFullScreenAd> FullScreenAd(AdFormat format) const;

    const Internal::AdsConfig& Config() const { return *_config; }

private:
    struct AdEntry
    {
        std::shared_ptr<IFullScreenAd> Ad;
        std::function<void(std::shared_ptr<IFullScreenAd>)> Initializer;
    };

    AdEntry CreateFullScreenAd(AdFormat format);
    static Stage::Task<bool> InitializeImpl(std::shared_ptr<DefaultAdsManager> self);
    void InitializeBannerAd(AdFormat format);
    void InitializeFullScreenAd(AdFormat format);

    std::optional<Stage::Task<bool>> _initializer;
    std::shared_ptr<IAnalyticsManager> _analyticsManager;
    std::shared_ptr<Internal::Capper> _displayCapper;
    std::shared_ptr<Internal::AdsConfig> _config;
    std::map<AdFormat, std::shared_ptr<Internal::LazyBannerAd>> _bannerAds;
    std::map<AdFormat, AdEntry> _fullScreenAds;
};

} // namespace Kivo
