/*
 * Reads the "networks" array into a list of configs, starts them in that order and sends each ad
 * request to the config of the wanted network.
 */
#include "kivo/Runtime/Kivo/Internal/NetworkConfigManager.h"

#include "kivo/Runtime/Kivo/Internal/JsonRead.h"
#include "kivo/Runtime/Kivo/NullAd.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{

NetworkConfigManager::NetworkConfigManager(const Stage::Json& node)
{
    JsonRead::RequireObject(node, "the ads configuration");
    // Without the member the list stays empty, and every CreateAd then returns a NullAd.
    if (!node.contains("networks")) return;
    const auto& networks = node.at("networks");
    JsonRead::RequireArray(networks, "networks");
    for (const auto& element : networks) _networks.push_back(NetworkConfig::Parse(element));
}

Stage::Task<void> NetworkConfigManager::Initialize() { return InitializeImpl(shared_from_this()); }

Stage::Task<void> NetworkConfigManager::InitializeImpl(std::shared_ptr<NetworkConfigManager> self)
{
    // The loop runs over its own copy, so its iterators do not depend on the member across
    // suspensions.
    const auto networks = self->_networks;
    for (const auto& network : networks)
    {
        auto started = network->Initialize();
        co_await started;
    }
}

std::shared_ptr<IAd> NetworkConfigManager::CreateAd(AdNetwork network, AdFormat format, const std::string& id)
{
    // With two entries of one kind both are started, but the earlier one makes the ads.
    for (const auto& config : _networks)
        if (config->Network() == network) return config->CreateAd(format, id);
    return std::make_shared<NullAd>();
}

} // namespace Kivo::Internal
