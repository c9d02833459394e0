/*
 * Maps the Facebook ad formats onto the shared NetworkBridge, which does the creating and
 * destroying. Each create method supplies the bridge tag, the report prefix and the result parser
 * of its format. Every ad also gets a destroyer that leads back to DestroyAd() here without
 * keeping this object alive.
 */
#include "kivo/Runtime/Kivo/Internal/FacebookAds.h"

#include "kivo/Runtime/Kivo/Internal/DefaultFullScreenAd.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

FacebookAds::FacebookAds(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _destroyer(std::move(destroyer)),
      _net(bridge, std::move(logger), "facebook_ads",
           {"FacebookAds", "FacebookAdsBridgeGetBannerAdSize", "FacebookAdsBridgeCreateBannerAd",
            "FacebookAdsBridgeDestroyAd"})
{
}

Stage::Task<bool> FacebookAds::Initialize()
{
    IMessageBridge* bridge = &_net.Bridge();
    auto call = bridge->CallAsync("FacebookAdsBridgeInitialize", std::string());
    // Nothing of this object is read after the await, just the local reply.
    const std::string reply = co_await call;
    co_return Utils::ToBool(reply);
}

std::pair<int, int> FacebookAds::GetBannerAdSize(FacebookBannerAdSize size)
{
    return _net.GetBannerAdSize(static_cast<int>(size));
}

// The weak pointer avoids a cycle in which an ad would keep the plug-in alive; once the plug-in is
// gone the destroyer does nothing. The ad id is copied, as the call may come long after this one
// returned.
std::function<void()> FacebookAds::DestroyerOf(const std::string& adId)
{
    std::weak_ptr<FacebookAds> weak = weak_from_this();
    return [weak, adId] {
        if (auto self = weak.lock()) self->DestroyAd(adId);
    };
}

std::shared_ptr<IBannerAd> FacebookAds::CreateBannerAd(const std::string& adId, FacebookBannerAdSize size)
{
    return _net.CreateBannerAd(adId, static_cast<int>(size), ToString(size), "FacebookBannerAd", DestroyerOf(adId));
}

// Interstitial and rewarded ads differ just in the tag, prefix and parser passed in here.
std::shared_ptr<IFullScreenAd> FacebookAds::CreateFullScreenAd(const std::string& createTag,
                                                               const std::string& prefix, const std::string& adId,
                                                               AdResult (*parser)(const std::string&))
{
    // The factory captures the arguments by reference, so it has to run before this call returns
    // and must not be stored.
    return _net.CreateFullScreenAd(createTag, adId, [&] {
        return std::make_shared<DefaultFullScreenAd>(prefix, _net.Bridge(), _net.Logger(), _net.Displayer(),
                                                     DestroyerOf(adId), parser, _net.Network(), adId);
    });
}

std::shared_ptr<IFullScreenAd> FacebookAds::CreateInterstitialAd(const std::string& adId)
{
    return CreateFullScreenAd("FacebookAdsBridgeCreateInterstitialAd", "FacebookInterstitialAd", adId,
                              &NetworkBridge::AlwaysCompleted);
}

std::shared_ptr<IFullScreenAd> FacebookAds::CreateRewardedAd(const std::string& adId)
{
    return CreateFullScreenAd("FacebookAdsBridgeCreateRewardedAd", "FacebookRewardedAd", adId,
                              &NetworkBridge::RewardedResult);
}

bool FacebookAds::DestroyAd(const std::string& adId) { return _net.DestroyAd(adId); }

} // namespace Kivo::Internal
