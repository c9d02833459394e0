/*
 * Picks a configuration class from the "network" member and lets it start its plug-in and map ad
 * formats to that plug-in's create calls. Initialize creates the plug-in and stores it in _plugin;
 * CreateAd reaches it through Started, which throws while the pointer is still null. Formats a
 * network has no branch for get a null ad instead of an error. AdMob, Facebook and IronSource wait
 * for their start-up to end, while Unity Ads races it against a time-out.
 */
#include "kivo/Runtime/Kivo/Internal/NetworkConfig.h"

#include "kivo/Runtime/Kivo/Internal/AdsConfigUtils.h"
#include "kivo/Runtime/Kivo/Internal/JsonRead.h"
#include "kivo/Runtime/Kivo/Internal/RealTime.h"
#include "kivo/Runtime/Kivo/NullAd.h"
#include "kivo/Runtime/Kivo/NullBannerAd.h"
#include "kivo/Runtime/Kivo/NullFullScreenAd.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"
#include "platform/stage/storage/JsonCodec.h"

#include <stdexcept>

namespace Kivo::Internal
{
namespace
{
template <class Plugin> Plugin& Started(const std::shared_ptr<Plugin>& plugin, const char* network)
{
    if (!plugin) throw std::logic_error(std::string("Kivo: ") + network + " makes ads only after it has started");
    return *plugin;
}

// Chooses the null ad by format, so an unsupported banner format still yields a NullBannerAd and
// an unsupported full-screen one a NullFullScreenAd.
std::shared_ptr<IAd> NullOf(AdFormat format)
{
    switch (format)
    {
    case AdFormat::Banner:
    case AdFormat::Rectangle: return std::make_shared<NullBannerAd>();
    case AdFormat::AppOpen:
    case AdFormat::Interstitial:
    case AdFormat::RewardedInterstitial:
    case AdFormat::Rewarded: return std::make_shared<NullFullScreenAd>();
    default: return std::make_shared<NullAd>();
    }
}
} // namespace

std::shared_ptr<INetworkConfig> NetworkConfig::Parse(const Stage::Json& node)
{
    const auto network = AdsConfigUtils::ParseNetwork(JsonRead::String(JsonRead::Required(node, "network"), "network"));
    switch (network)
    {
    case AdNetwork::AdMob: return std::make_shared<AdMobConfig>();
    case AdNetwork::FacebookAds: return std::make_shared<FacebookAdsConfig>();
    case AdNetwork::IronSource:
        return std::make_shared<IronSourceConfig>(JsonRead::String(JsonRead::Required(node, "app_id"), "app_id"));
    case AdNetwork::UnityAds:
    {
        auto appId = JsonRead::String(JsonRead::Required(node, "app_id"), "app_id");
        // Seconds, 30 when absent. The range is not checked here; RealTime::After later turns a
        // negative value such as -5 into 0.
        const int timeOut = node.contains("time_out") ? JsonRead::Integer(node.at("time_out"), "time_out") : 30;
        return std::make_shared<UnityAdsConfig>(std::move(appId), timeOut);
    }
    // Any other network value becomes a config that starts at once and makes null ads.
    default: return std::make_shared<NullNetworkConfig>();
    }
}

// shared_from_this needs the config to be owned by a shared_ptr already, as Parse makes it;
// otherwise it throws.
Stage::Task<void> AdMobConfig::Initialize() { return InitializeImpl(shared_from_this()); }

// Static, with self taken by value: the coroutine frame then owns a share of the config and keeps
// it alive across the await, which a member coroutine's bare this would not do.
Stage::Task<void> AdMobConfig::InitializeImpl(std::shared_ptr<AdMobConfig> self)
{
    // Set before the await, so CreateAd gets past Started while the start-up is still pending.
    self->_plugin = PluginManager::CreatePlugin<IAdMob>();
    auto started = self->_plugin->Initialize();
    co_await started;
}

std::shared_ptr<IAd> AdMobConfig::CreateAd(AdFormat format, const std::string& id)
{
    auto& plugin = Started(_plugin, "AdMob");
    switch (format)
    {
    case AdFormat::Banner: return plugin.CreateBannerAd(id, AdMobBannerAdSize::Normal);
    case AdFormat::Rectangle: return plugin.CreateBannerAd(id, AdMobBannerAdSize::MediumRectangle);
    case AdFormat::AppOpen: return plugin.CreateAppOpenAd(id);
    case AdFormat::Interstitial: return plugin.CreateInterstitialAd(id);
    case AdFormat::RewardedInterstitial: return plugin.CreateRewardedInterstitialAd(id);
    case AdFormat::Rewarded: return plugin.CreateRewardedAd(id);
    // All six formats that NullOf tells apart have a branch above, so a plain NullAd is enough
    // here.
    default: return std::make_shared<NullAd>();
    }
}

Stage::Task<void> FacebookAdsConfig::Initialize() { return InitializeImpl(shared_from_this()); }

Stage::Task<void> FacebookAdsConfig::InitializeImpl(std::shared_ptr<FacebookAdsConfig> self)
{
    self->_plugin = PluginManager::CreatePlugin<IFacebookAds>();
    auto started = self->_plugin->Initialize();
    co_await started;
}

std::shared_ptr<IAd> FacebookAdsConfig::CreateAd(AdFormat format, const std::string& id)
{
    auto& plugin = Started(_plugin, "FacebookAds");
    switch (format)
    {
    case AdFormat::Banner: return plugin.CreateBannerAd(id, FacebookBannerAdSize::BannerHeight50);
    case AdFormat::Rectangle: return plugin.CreateBannerAd(id, FacebookBannerAdSize::RectangleHeight250);
    case AdFormat::Interstitial: return plugin.CreateInterstitialAd(id);
    case AdFormat::Rewarded: return plugin.CreateRewardedAd(id);
    // AppOpen and RewardedInterstitial have no branch here and end as a NullFullScreenAd.
    default: return NullOf(format);
    }
}

Stage::Task<void> IronSourceConfig::Initialize() { return InitializeImpl(shared_from_this()); }

Stage::Task<void> IronSourceConfig::InitializeImpl(std::shared_ptr<IronSourceConfig> self)
{
    self->_plugin = PluginManager::CreatePlugin<IIronSource>();
    auto started = self->_plugin->Initialize(self->_appId);
    co_await started;
}

std::shared_ptr<IAd> IronSourceConfig::CreateAd(AdFormat format, const std::string& id)
{
    auto& plugin = Started(_plugin, "IronSource");
    switch (format)
    {
    case AdFormat::Banner: return plugin.CreateBannerAd(id, IronSourceBannerAdSize::Banner);
    case AdFormat::Rectangle: return plugin.CreateBannerAd(id, IronSourceBannerAdSize::Rectangle);
    case AdFormat::Interstitial: return plugin.CreateInterstitialAd(id);
    case AdFormat::Rewarded: return plugin.CreateRewardedAd(id);
    default: return NullOf(format);
    }
}

// Not a coroutine, unlike its siblings: the callbacks below capture only the completion source, so
// a pending start-up or timer does not keep the config alive or reach back into it.
Stage::Task<void> UnityAdsConfig::Initialize()
{
    _plugin = PluginManager::CreatePlugin<IUnityAds>();
    auto start = _plugin->Initialize(_appId, false);
    TaskExtensions::Forget(start);
    // Whichever ends first: the start-up or the time-out (a failed start-up is only logged).
    Stage::TaskCompletionSource<void> first;
    // TrySetResult, because both callbacks may run and the later one must do nothing. With a
    // time-out of 30 and a start-up of 3 seconds, this one completes the task and the timer finds
    // it done.
    start.ContinueWith([first](const Stage::Task<bool>&) mutable { first.TrySetResult(); });
    // After returns false when no timer could be set. Completing at once then keeps the caller
    // from waiting on a start-up that may never end.
    if (!RealTime::After(_timeOut, [first]() mutable { first.TrySetResult(); })) first.TrySetResult();
    return first.GetTask();
}

std::shared_ptr<IAd> UnityAdsConfig::CreateAd(AdFormat format, const std::string& id)
{
    auto& plugin = Started(_plugin, "UnityAds");
    switch (format)
    {
    case AdFormat::Banner: return plugin.CreateBannerAd(id, UnityBannerAdSize::Normal);
    case AdFormat::Interstitial: return plugin.CreateInterstitialAd(id);
    case AdFormat::Rewarded: return plugin.CreateRewardedAd(id);
    // Rectangle has no branch here either and ends as a NullBannerAd.
    default: return NullOf(format);
    }
}

std::shared_ptr<IAd> NullNetworkConfig::CreateAd(AdFormat format, const std::string&) { return NullOf(format); }

} // namespace Kivo::Internal
