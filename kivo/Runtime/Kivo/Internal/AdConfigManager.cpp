/*
 * Parses the "ads" array once, at construction, then searches the resulting list each time an ad
 * is asked for.
 */
#include "kivo/Runtime/Kivo/Internal/AdConfigManager.h"

#include "kivo/Runtime/Kivo/NullAd.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{

AdConfigManager::AdConfigManager(std::shared_ptr<INetworkConfigManager> manager, const Stage::Json& node)
    : _manager(std::move(manager))
{
    // Without "ads" the list stays empty and every CreateAd returns a NullAd.
    if (!node.contains("ads")) return;
    const auto& ads = node.at("ads");
    JsonRead::RequireArray(ads, "ads");
    for (const auto& element : ads) _ads.push_back(AdConfig::Parse(element));
}

std::shared_ptr<IAd> AdConfigManager::CreateAd(AdFormat format)
{
    // Nothing is cached: each call runs the matching config's CreateAd again.
    for (const auto& config : _ads)
        if (config->Format() == format) return config->CreateAd(*_manager);
    return std::make_shared<NullAd>();
}

} // namespace Kivo::Internal
