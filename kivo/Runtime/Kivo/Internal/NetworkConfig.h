// How each configured network is started and which ad it makes for a format.
// One small class per network kind; NetworkConfig::Parse picks the kind from
// the object's "network" member. A real network's plug-in exists only after
// Initialize, and CreateAd must not come before it.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/IAd.h"
#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"
#include "platform/stage/storage/Json.h"

#include <memory>
#include <string>

namespace Kivo::Internal
{

class INetworkConfig
{
public:
    virtual ~INetworkConfig() = default;
    virtual Stage::Task<void> Initialize() = 0;
    virtual AdNetwork Network() const = 0;
    virtual std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) = 0;
};

class NetworkConfig
{
public:
    // Throws out_of_range for a missing required member, type_error for one of the wrong kind.
    static std::shared_ptr<INetworkConfig> Parse(const Stage::Json& node);
};

class AdMobConfig : public INetworkConfig, public std::enable_shared_from_this<AdMobConfig>
{
public:
    Stage::Task<void> Initialize() override;
    AdNetwork Network() const override { return AdNetwork::AdMob; }
    std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) override;

private:
    static Stage::Task<void> InitializeImpl(std::shared_ptr<AdMobConfig> self);
    std::shared_ptr<IAdMob> _plugin;
};

class FacebookAdsConfig : public INetworkConfig, public std::enable_shared_from_this<FacebookAdsConfig>
{
public:
    Stage::Task<void> Initialize() override;
    AdNetwork Network() const override { return AdNetwork::FacebookAds; }
    std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) override;

private:
    static Stage::Task<void> InitializeImpl(std::shared_ptr<FacebookAdsConfig> self);
    std::shared_ptr<IFacebookAds> _plugin;
};

class IronSourceConfig : public INetworkConfig, public std::enable_shared_from_this<IronSourceConfig>
{
public:
    explicit IronSourceConfig(std::string appId) : _appId(std::move(appId)) {}
    Stage::Task<void> Initialize() override;
    AdNetwork Network() const override { return AdNetwork::IronSource; }
    std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) override;
    const std::string& AppId() const { return _appId; }

private:
    static Stage::Task<void> InitializeImpl(std::shared_ptr<IronSourceConfig> self);
    std::string _appId;
    std::shared_ptr<IIronSource> _plugin;
};

class UnityAdsConfig : public INetworkConfig, public std::enable_shared_from_this<UnityAdsConfig>
{
public:
    UnityAdsConfig(std::string appId, int timeOut) : _appId(std::move(appId)), _timeOut(timeOut) {}
    // Waits for the network's start-up at most time_out seconds; it goes on in the background after that.
    Stage::Task<void> Initialize() override;
    AdNetwork Network() const override { return AdNetwork::UnityAds; }
    std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) override;
    const std::string& AppId() const { return _appId; }
    int TimeOut() const { return _timeOut; }

private:
    std::string _appId;
    int _timeOut;
    std::shared_ptr<IUnityAds> _plugin;
};

class NullNetworkConfig : public INetworkConfig
{
public:
    Stage::Task<void> Initialize() override { return Stage::Task<void>::Completed(); }
    AdNetwork Network() const override { return AdNetwork::Null; }
    std::shared_ptr<IAd> CreateAd(AdFormat format, const std::string& id) override;
};

} // namespace Kivo::Internal
