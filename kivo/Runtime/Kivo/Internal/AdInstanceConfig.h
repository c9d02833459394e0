// Which network ad unit(s) serve a format: one instance object, or an array
// (a waterfall, first = highest priority) whose elements are instances again.
// Ad is IBannerAd for banner formats and IFullScreenAd for the others.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/AdsConfigUtils.h"
#include "kivo/Runtime/Kivo/Internal/JsonRead.h"
#include "kivo/Runtime/Kivo/Internal/NetworkConfigManager.h"
#include "kivo/Runtime/Kivo/MultiBannerAd.h"
#include "kivo/Runtime/Kivo/MultiFullScreenAd.h"
#include "platform/stage/core/Log.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Kivo::Internal
{

template <class Ad> class IAdInstanceConfig
{
public:
    virtual ~IAdInstanceConfig() = default;
    // Null when the instance's network makes no ad of this kind (not configured, or the native side refused).
    virtual std::shared_ptr<Ad> CreateAd(INetworkConfigManager& manager) = 0;
};

template <class Ad> class SingleInstanceConfig : public IAdInstanceConfig<Ad>
{
public:
    SingleInstanceConfig(AdFormat format, AdNetwork network, std::string id)
        : _format(format), _network(network), _id(std::move(id))
    {
    }

    std::shared_ptr<Ad> CreateAd(INetworkConfigManager& manager) override
    {
        auto ad = std::dynamic_pointer_cast<Ad>(manager.CreateAd(_network, _format, _id));
        if (!ad)
            Stage::Log::Warning("kivo-x: AdsConfig: ad unit \"" + _id +
                                "\" has no ad of its format (network not configured or not made); left out");
        return ad;
    }

    AdFormat Format() const { return _format; }
    AdNetwork Network() const { return _network; }
    const std::string& Id() const { return _id; }

private:
    AdFormat _format;
    AdNetwork _network;
    std::string _id;
};

template <class Ad> class WaterfallInstanceConfig : public IAdInstanceConfig<Ad>
{
public:
    using Multi = std::conditional_t<std::is_same_v<Ad, IBannerAd>, MultiBannerAd, MultiFullScreenAd>;

    explicit WaterfallInstanceConfig(std::vector<std::shared_ptr<IAdInstanceConfig<Ad>>> items)
        : _items(std::move(items))
    {
    }

    std::shared_ptr<Ad> CreateAd(INetworkConfigManager& manager) override
    {
        auto multi = std::make_shared<Multi>();
        for (const auto& item : _items)
            if (auto ad = item->CreateAd(manager)) multi->AddItem(ad);
        return multi;
    }

    const std::vector<std::shared_ptr<IAdInstanceConfig<Ad>>>& Items() const { return _items; }

private:
    std::vector<std::shared_ptr<IAdInstanceConfig<Ad>>> _items;
};

// Parse is defined for IBannerAd and IFullScreenAd, the two kinds of instance.
template <class Ad> class AdInstanceConfig
{
public:
    // depth: how many waterfalls the node is inside.
    static std::shared_ptr<IAdInstanceConfig<Ad>> Parse(AdFormat format, const Stage::Json& node, int depth = 0);
};

} // namespace Kivo::Internal
