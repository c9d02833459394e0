// What the bridge-backed network plug-ins (AdMob, Facebook Audience Network,
// and the banners of IronSource and Unity Ads) share: one ad object per ad
// unit id, made only after the native side says it made the SDK object, and
// the create / size / destroy calls of the network's tag set.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/IAd.h"
#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/ILogger.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/AsyncHelper.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Kivo::Internal
{

class DefaultFullScreenAd;

struct NetworkTags
{
    std::string name;          // log prefix: "AdMob"
    std::string getBannerSize; // "AdMobBridgeGetBannerAdSize"
    std::string createBanner;  // "AdMobBridgeCreateBannerAd"
    std::string destroyAd;     // "AdMobBridgeDestroyAd"
};

class NetworkBridge
{
public:
    NetworkBridge(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::string network, NetworkTags tags);

    IMessageBridge& Bridge() const { return *_bridge; }
    const std::shared_ptr<ILogger>& Logger() const { return _logger; }
    const std::string& Network() const { return _network; }
    const std::shared_ptr<AsyncHelper<AdResult>>& Displayer() const { return _displayer; }

    // (width, height) in pixels of the network's size code.
    std::pair<int, int> GetBannerAdSize(int sizeCode);
    // Cached or new; null when the native side could not make it. destroyer is handed to the ad.
    std::shared_ptr<IBannerAd> CreateBannerAd(const std::string& adId, int sizeCode, const char* sizeName,
                                              const std::string& prefix, std::function<void()> destroyer);
    // creator makes the bridge-backed ad; the network bridge wraps it in its guard.
    std::shared_ptr<IFullScreenAd> CreateFullScreenAd(
        const std::string& createTag, const std::string& adId,
        const std::function<std::shared_ptr<DefaultFullScreenAd>()>& creator, bool appOpen = false);
    bool DestroyAd(const std::string& adId, const char* operation = "DestroyAd");

    static AdResult AlwaysCompleted(const std::string& payload);
    static AdResult RewardedResult(const std::string& payload);

private:
    IMessageBridge* _bridge;
    std::shared_ptr<ILogger> _logger;
    std::string _network;
    NetworkTags _tags;
    std::shared_ptr<AsyncHelper<AdResult>> _displayer;
    struct Entry
    {
        std::shared_ptr<IAd> ad;        // what was handed out (the guard)
        std::function<void()> detach;   // takes the bridge-backed ad's handlers off the bridge
    };
    std::map<std::string, Entry> _ads;
};

} // namespace Kivo::Internal
