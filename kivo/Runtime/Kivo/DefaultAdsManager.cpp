/*
 * Creates one lazy ad object per format in the constructor and fills these with the configured ads
 * once Initialize has run. Full-screen ads are handed out inside an analytics wrapper, banners
 * directly. The map keys are fixed after construction, so the getters return the same objects
 * before and after Initialize. The manager must already be owned by a shared_ptr when Initialize
 * is called, because it uses shared_from_this.
 */
#include "kivo/Runtime/Kivo/DefaultAdsManager.h"

#include "kivo/Runtime/Kivo/Internal/AdsConfig.h"
#include "kivo/Runtime/Kivo/Internal/AnalyticsFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/Capper.h"
#include "kivo/Runtime/Kivo/Internal/LazyBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/LazyFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/NullAnalyticsManager.h"
#include "kivo/Runtime/Kivo/NullLogManager.h"

namespace Kivo
{

DefaultAdsManager::DefaultAdsManager(const std::string& configText)
    : DefaultAdsManager(configText, std::make_shared<NullAnalyticsManager>(std::make_shared<NullLogManager>()))
{
}

DefaultAdsManager::DefaultAdsManager(const std::string& configText,
                                     std::shared_ptr<IAnalyticsManager> analyticsManager)
    : _analyticsManager(std::move(analyticsManager))
{
    // One Capper goes to all the full-screen ads, so whatever state it keeps is common to the
    // formats.
    _displayCapper = std::make_shared<Internal::Capper>(0.1f);
    // A bad text throws here, before the shared MediationManager instance is changed.
    _config = Internal::AdsConfig::Parse(configText);
    Internal::MediationManager::Instance().SetSettings(_config->Settings());
    _bannerAds[AdFormat::Banner] = std::make_shared<Internal::LazyBannerAd>();
    _bannerAds[AdFormat::Rectangle] = std::make_shared<Internal::LazyBannerAd>();
    for (const auto format : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::RewardedInterstitial,
                              AdFormat::Rewarded})
        _fullScreenAds[format] = CreateFullScreenAd(format);
}

DefaultAdsManager::~DefaultAdsManager() = default;

DefaultAdsManager::AdEntry DefaultAdsManager::CreateFullScreenAd(AdFormat format)
{
    auto lazy = std::make_shared<Internal::LazyFullScreenAd>(_displayCapper);
    auto analytics = std::make_shared<Internal::AnalyticsFullScreenAd>(lazy, _analyticsManager, format);
    // The map entry holds the wrapper, which has no way to set the inner ad, so the Initializer
    // keeps its own link to the lazy one. The link is weak and does not prolong that ad's life; if
    // the ad is gone, the call does nothing.
    std::weak_ptr<Internal::LazyFullScreenAd> weak = lazy;
    return AdEntry{analytics, [weak](std::shared_ptr<IFullScreenAd> ad) {
                       if (auto target = weak.lock()) target->SetAd(std::move(ad));
                   }};
}

Stage::Task<bool> DefaultAdsManager::Initialize()
{
    // The task is kept, so a second call made while the first is still running joins it and starts
    // nothing again.
    if (!_initializer) _initializer = InitializeImpl(shared_from_this());
    return *_initializer;
}

// Static, with the owner passed by value: the coroutine holds its own share, so the manager stays
// alive across the co_await.
Stage::Task<bool> DefaultAdsManager::InitializeImpl(std::shared_ptr<DefaultAdsManager> self)
{
    auto started = self->_config->Initialize();
    // Ads are created only after this wait. An exception from it skips them all and reaches
    // whoever awaits the task.
    co_await started;
    self->InitializeBannerAd(AdFormat::Banner);
    self->InitializeBannerAd(AdFormat::Rectangle);
    self->InitializeFullScreenAd(AdFormat::AppOpen);
    self->InitializeFullScreenAd(AdFormat::Interstitial);
    self->InitializeFullScreenAd(AdFormat::RewardedInterstitial);
    self->InitializeFullScreenAd(AdFormat::Rewarded);
    co_return true;
}

void DefaultAdsManager::InitializeBannerAd(AdFormat format)
{
    // The cast gives null both for no ad and for an ad of another kind; the lazy banner is then
    // left as it was.
    if (auto banner = std::dynamic_pointer_cast<IBannerAd>(_config->CreateAd(format)))
        _bannerAds.at(format)->SetAd(banner);
}

void DefaultAdsManager::InitializeFullScreenAd(AdFormat format)
{
    // Goes through the Initializer because Ad is the analytics wrapper, while the new ad belongs
    // in the lazy one inside it.
    if (auto ad = std::dynamic_pointer_cast<IFullScreenAd>(_config->CreateAd(format)))
        _fullScreenAds.at(format).Initializer(ad);
}

// at() finds its key, as the constructor has filled in every format these fixed getters ask for.
std::shared_ptr<IBannerAd> DefaultAdsManager::RectangleAd() const { return _bannerAds.at(AdFormat::Rectangle); }

std::shared_ptr<IFullScreenAd> DefaultAdsManager::InterstitialAd() const
{
    return _fullScreenAds.at(AdFormat::Interstitial).Ad;
}

std::shared_ptr<IFullScreenAd> DefaultAdsManager::RewardedAd() const
{
    return _fullScreenAds.at(AdFormat::Rewarded).Ad;
}

std::shared_ptr<IBannerAd> DefaultAdsManager::BannerAd(AdFormat format) const
{
    // Here the caller picks the format, so one that is no banner, such as Rewarded, gives nullptr
    // and not the exception at() would throw.
    const auto it = _bannerAds.find(format);
    return it == _bannerAds.end() ? nullptr : it->second;
}

std::shared_ptr<IFullScreenAd> DefaultAdsManager::FullScreenAd(AdFormat format) const
{
    // Likewise nullptr for Banner, Rectangle and Null, which have no entry in this map.
    const auto it = _fullScreenAds.find(format);
    return it == _fullScreenAds.end() ? nullptr : it->second.Ad;
}

} // namespace Kivo
