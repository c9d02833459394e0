/*
 * Turns one entry of the ads configuration into a format config, and later turns that config into
 * a live ad. Parse reads the format first, since it decides whether the instance is parsed as
 * banners or full-screen ads. CreateAd asks the instance for an ad and wraps it, or returns a
 * NullAd when there is none, so callers get an object either way.
 */
#include "kivo/Runtime/Kivo/Internal/AdConfig.h"

#include "kivo/Runtime/Kivo/Internal/GenericAd.h"
#include "kivo/Runtime/Kivo/Internal/ScreenBannerAd.h"
#include "kivo/Runtime/Kivo/NullAd.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{

std::shared_ptr<IAdConfig> AdConfig::Parse(const Stage::Json& node)
{
    const auto format = AdsConfigUtils::ParseFormat(JsonRead::String(JsonRead::Required(node, "format"), "format"));
    // An absent interval reads as 0. Only the cases that use an interval call this, so one given
    // for a banner or rewarded entry is ignored.
    const auto readInterval = [&] {
        return node.contains("interval") ? JsonRead::Integer(node.at("interval"), "interval") : 0;
    };
    switch (format)
    {
    case AdFormat::Banner:
        return std::make_shared<BannerConfig>(AdInstanceConfig<IBannerAd>::Parse(format, node.at("instance")));
    case AdFormat::Rectangle:
        return std::make_shared<RectangleConfig>(AdInstanceConfig<IBannerAd>::Parse(format, node.at("instance")));
    case AdFormat::AppOpen:
    {
        // Reading the interval into a local first fixes the order of errors; as function
        // arguments, the two reads could happen in either order.
        const int interval = readInterval();
        return std::make_shared<AppOpenConfig>(AdInstanceConfig<IFullScreenAd>::Parse(format, node.at("instance")),
                                               interval);
    }
    case AdFormat::Interstitial:
    {
        const int interval = readInterval();
        return std::make_shared<InterstitialConfig>(
            AdInstanceConfig<IFullScreenAd>::Parse(format, node.at("instance")), interval);
    }
    case AdFormat::RewardedInterstitial:
    {
        const int interval = readInterval();
        return std::make_shared<RewardedInterstitialConfig>(
            AdInstanceConfig<IFullScreenAd>::Parse(format, node.at("instance")), interval);
    }
    case AdFormat::Rewarded:
        return std::make_shared<RewardedConfig>(AdInstanceConfig<IFullScreenAd>::Parse(format, node.at("instance")));
    // A format without a case, such as AdFormat::Null, ends here and its instance is not read.
    default: return std::make_shared<NullAdConfig>();
    }
}

std::shared_ptr<IAd> BannerAdConfigBase::CreateAd(INetworkConfigManager& manager)
{
    auto banner = _instance->CreateAd(manager);
    // Null comes from a single instance; a waterfall returns its multi ad even when no item could
    // be made.
    if (!banner) return std::make_shared<NullAd>();
    return std::make_shared<ScreenBannerAd>(banner);
}

std::shared_ptr<IAd> FullScreenAdConfigBase::CreateAd(INetworkConfigManager& manager)
{
    auto ad = _instance->CreateAd(manager);
    if (!ad) return std::make_shared<NullAd>();
    return std::make_shared<GenericAd>(ad, static_cast<float>(_interval));
}

std::shared_ptr<IAd> NullAdConfig::CreateAd(INetworkConfigManager&) { return std::make_shared<NullAd>(); }

} // namespace Kivo::Internal
