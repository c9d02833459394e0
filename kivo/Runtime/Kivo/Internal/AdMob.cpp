/*
 * Connects the AdMob plug-in to the native side. Initialize calls the bridge itself, while
 * creating, measuring and destroying ads go through _net. The public full-screen methods differ in
 * create tag, prefix, result parser and app-open flag, and share CreateFullScreenAd. Banners and
 * full-screen ads alike get a callback that leads back to DestroyAd with their id.
 */
#include "kivo/Runtime/Kivo/Internal/AdMob.h"

#include "kivo/Runtime/Kivo/Internal/DefaultFullScreenAd.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

AdMob::AdMob(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _destroyer(std::move(destroyer)),
      _net(bridge, std::move(logger), "ad_mob",
           {"AdMob", "AdMobBridgeGetBannerAdSize", "AdMobBridgeCreateBannerAd", "AdMobBridgeDestroyAd"})
{
    // The logger was moved into _net, so it is fetched back from there.
    _net.Logger()->Debug("AdMob: constructor");
}

Stage::Task<bool> AdMob::Initialize()
{
    IMessageBridge* bridge = &_net.Bridge();
    auto call = bridge->CallAsync("AdMobBridgeInitialize", std::string());
    // Nothing after this wait uses a member, so the resumed code does not depend on the plug-in
    // still existing.
    const std::string reply = co_await call;
    co_return Utils::ToBool(reply);
}

std::pair<int, int> AdMob::GetBannerAdSize(AdMobBannerAdSize size)
{
    return _net.GetBannerAdSize(static_cast<int>(size));
}

std::function<void()> AdMob::DestroyerOf(const std::string& adId)
{
    // A weak pointer keeps an ad's callback from holding the plug-in alive; once the plug-in is
    // gone, the callback does nothing. The id is copied because the caller's string may not last
    // as long.
    std::weak_ptr<AdMob> weak = weak_from_this();
    return [weak, adId] {
        if (auto self = weak.lock()) self->DestroyAd(adId);
    };
}

std::shared_ptr<IBannerAd> AdMob::CreateBannerAd(const std::string& adId, AdMobBannerAdSize size)
{
    // The size travels both as a number and as a name: Smart goes as 2 together with its ToString
    // text.
    return _net.CreateBannerAd(adId, static_cast<int>(size), ToString(size), "AdMobBannerAd", DestroyerOf(adId));
}

std::shared_ptr<IFullScreenAd> AdMob::CreateFullScreenAd(const std::string& createTag, const std::string& prefix,
                                                         const std::string& adId,
                                                         AdResult (*parser)(const std::string&), bool appOpen)
{
    // The factory lambda captures the arguments by reference, so it is valid only during this call
    // and must not be stored.
    return _net.CreateFullScreenAd(
        createTag, adId,
        [&] {
            return std::make_shared<DefaultFullScreenAd>(prefix, _net.Bridge(), _net.Logger(), _net.Displayer(),
                                                         DestroyerOf(adId), parser, _net.Network(), adId);
        },
        appOpen);
}

std::shared_ptr<IFullScreenAd> AdMob::CreateAppOpenAd(const std::string& adId)
{
    // App-open ads are the one kind that passes true for the last argument.
    return CreateFullScreenAd("AdMobBridgeCreateAppOpenAd", "AdMobAppOpenAd", adId, &NetworkBridge::AlwaysCompleted,
                              true);
}

std::shared_ptr<IFullScreenAd> AdMob::CreateInterstitialAd(const std::string& adId)
{
    return CreateFullScreenAd("AdMobBridgeCreateInterstitialAd", "AdMobInterstitialAd", adId,
                              &NetworkBridge::AlwaysCompleted, false);
}

std::shared_ptr<IFullScreenAd> AdMob::CreateRewardedInterstitialAd(const std::string& adId)
{
    // Takes the same result parser as CreateRewardedAd, not the one plain interstitials use.
    return CreateFullScreenAd("AdMobBridgeCreateRewardedInterstitialAd", "AdMobRewardedInterstitialAd", adId,
                              &NetworkBridge::RewardedResult, false);
}

std::shared_ptr<IFullScreenAd> AdMob::CreateRewardedAd(const std::string& adId)
{
    return CreateFullScreenAd("AdMobBridgeCreateRewardedAd", "AdMobRewardedAd", adId, &NetworkBridge::RewardedResult,
                              false);
}

bool AdMob::DestroyAd(const std::string& adId) { return _net.DestroyAd(adId); }

} // namespace Kivo::Internal
