// One configured ad format and what serves it. One small class per format
// kind; AdConfig::Parse picks the kind from the object's "format" member.
#pragma once

#include "kivo/Runtime/Kivo/Internal/AdInstanceConfig.h"

namespace Kivo::Internal
{

class IAdConfig
{
public:
    virtual ~IAdConfig() = default;
    virtual AdFormat Format() const = 0;
    virtual std::shared_ptr<IAd> CreateAd(INetworkConfigManager& manager) = 0;
};

class AdConfig
{
public:
    // Throws out_of_range for a missing required member, type_error for one of the wrong kind.
    static std::shared_ptr<IAdConfig> Parse(const Stage::Json& node);
};

// Banner formats: the instance's banner behind a ScreenBannerAd.
class BannerAdConfigBase : public IAdConfig
{
public:
    BannerAdConfigBase(AdFormat format, std::shared_ptr<IAdInstanceConfig<IBannerAd>> instance)
        : _format(format), _instance(std::move(instance))
    {
    }
    AdFormat Format() const override { return _format; }
    std::shared_ptr<IAd> CreateAd(INetworkConfigManager& manager) override;

private:
    AdFormat _format;
    std::shared_ptr<IAdInstanceConfig<IBannerAd>> _instance;
};

class BannerConfig : public BannerAdConfigBase
{
public:
    explicit BannerConfig(std::shared_ptr<IAdInstanceConfig<IBannerAd>> instance)
        : BannerAdConfigBase(AdFormat::Banner, std::move(instance))
    {
    }
};

class RectangleConfig : public BannerAdConfigBase
{
public:
    explicit RectangleConfig(std::shared_ptr<IAdInstanceConfig<IBannerAd>> instance)
        : BannerAdConfigBase(AdFormat::Rectangle, std::move(instance))
    {
    }
};

// Full-screen formats: the instance's ad behind a GenericAd with the interval.
class FullScreenAdConfigBase : public IAdConfig
{
public:
    FullScreenAdConfigBase(AdFormat format, std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> instance, int interval)
        : _format(format), _instance(std::move(instance)), _interval(interval)
    {
    }
    AdFormat Format() const override { return _format; }
    std::shared_ptr<IAd> CreateAd(INetworkConfigManager& manager) override;
    int Interval() const { return _interval; }

private:
    AdFormat _format;
    std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> _instance;
    int _interval;
};

class AppOpenConfig : public FullScreenAdConfigBase
{
public:
    AppOpenConfig(std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> instance, int interval)
        : FullScreenAdConfigBase(AdFormat::AppOpen, std::move(instance), interval)
    {
    }
};

class InterstitialConfig : public FullScreenAdConfigBase
{
public:
    InterstitialConfig(std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> instance, int interval)
        : FullScreenAdConfigBase(AdFormat::Interstitial, std::move(instance), interval)
    {
    }
};

class RewardedInterstitialConfig : public FullScreenAdConfigBase
{
public:
    RewardedInterstitialConfig(std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> instance, int interval)
        : FullScreenAdConfigBase(AdFormat::RewardedInterstitial, std::move(instance), interval)
    {
    }
};

// Rewarded ads have no interval.
class RewardedConfig : public FullScreenAdConfigBase
{
public:
    explicit RewardedConfig(std::shared_ptr<IAdInstanceConfig<IFullScreenAd>> instance)
        : FullScreenAdConfigBase(AdFormat::Rewarded, std::move(instance), 0)
    {
    }
};

class NullAdConfig : public IAdConfig
{
public:
    AdFormat Format() const override { return AdFormat::Null; }
    std::shared_ptr<IAd> CreateAd(INetworkConfigManager& manager) override;
};

} // namespace Kivo::Internal
