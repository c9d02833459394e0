/*
 * Creates, caches and destroys the ads of one network over the message bridge. A create call first
 * looks in _ads, then asks the native side, and only after a yes builds the bridge-backed ad,
 * wraps it in its guard and stores it under its id. DestroyAd goes the other way: native side
 * first, then the handlers, then the entry. Banners and full-screen ads share the one map, so an
 * id names one ad of either sort.
 */
#include "kivo/Runtime/Kivo/Internal/NetworkBridge.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/DefaultBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/DefaultFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

// The bridge is kept as a plain pointer and must outlive this object.
NetworkBridge::NetworkBridge(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::string network,
                             NetworkTags tags)
    : _bridge(&bridge), _logger(std::move(logger)), _network(std::move(network)), _tags(std::move(tags)),
      _displayer(MediationManager::Instance().AdDisplayer())
{
}

std::pair<int, int> NetworkBridge::GetBannerAdSize(int sizeCode)
{
    const auto response =
        BridgeRecords::ReadLenient<GetBannerAdSizeResponse>(_bridge->Call(_tags.getBannerSize, std::to_string(sizeCode)));
    return {response.width, response.height};
}

std::shared_ptr<IBannerAd> NetworkBridge::CreateBannerAd(const std::string& adId, int sizeCode, const char* sizeName,
                                                         const std::string& prefix, std::function<void()> destroyer)
{
    _logger->Debug(_tags.name + ": CreateBannerAd: id = " + adId + " size = " + sizeName);
    // A cached ad comes back as it was first made: a different size, prefix or destroyer in this
    // call has no effect. If the id belongs to a full-screen ad, the cast gives null.
    if (const auto it = _ads.find(adId); it != _ads.end()) return std::dynamic_pointer_cast<IBannerAd>(it->second.ad);
    // A refusal stores nothing, so a later call with the same id asks the native side again.
    if (!Utils::ToBool(_bridge->Call(_tags.createBanner, BridgeRecords::Write(CreateBannerAdRequest{adId, sizeCode}))))
        return nullptr;
    const auto [width, height] = GetBannerAdSize(sizeCode);
    auto inner = std::make_shared<DefaultBannerAd>(prefix, *_bridge, std::move(destroyer), _logger, _network, adId,
                                                   glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    auto ad = std::make_shared<GuardedBannerAd>(inner);
    // The closure shares ownership of the inner ad, so Detach can still be called on it at
    // destruction.
    _ads[adId] = Entry{ad, [inner] { inner->Detach(); }};
    return ad;
}

std::shared_ptr<IFullScreenAd> NetworkBridge::CreateFullScreenAd(
    const std::string& createTag, const std::string& adId,
    const std::function<std::shared_ptr<DefaultFullScreenAd>()>& creator, bool appOpen)
{
    _logger->Debug(_tags.name + ": CreateFullScreenAd: id = " + adId);
    if (const auto it = _ads.find(adId); it != _ads.end())
        return std::dynamic_pointer_cast<IFullScreenAd>(it->second.ad);
    if (!Utils::ToBool(_bridge->Call(createTag, adId))) return nullptr;
    auto inner = creator();
    auto ad = std::make_shared<GuardedFullScreenAd>(inner, appOpen);
    _ads[adId] = Entry{ad, [inner] { inner->Detach(); }};
    return ad;
}

bool NetworkBridge::DestroyAd(const std::string& adId, const char* operation)
{
    _logger->Debug(_tags.name + ": " + operation + ": id = " + adId);
    const auto it = _ads.find(adId);
    if (it == _ads.end()) return false;
    // If the native side refuses, the entry and its handlers stay, so the ad remains cached and
    // DestroyAd can be called again.
    if (!Utils::ToBool(_bridge->Call(_tags.destroyAd, adId))) return false;
    // Whoever still holds the old ad holds an inert one: its unit is gone, and a new ad of the
    // same id must be able to take the unit's report tags.
    it->second.detach();
    _ads.erase(it);
    return true;
}

AdResult NetworkBridge::AlwaysCompleted(const std::string&) { return AdResult::Completed; }

AdResult NetworkBridge::RewardedResult(const std::string& payload)
{
    return Utils::ToBool(payload) ? AdResult::Completed : AdResult::Canceled;
}

} // namespace Kivo::Internal
