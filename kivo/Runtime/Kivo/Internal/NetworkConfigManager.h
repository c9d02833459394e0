// The configured networks, in configuration order.
#pragma once

#include "kivo/Runtime/Kivo/Internal/NetworkConfig.h"

#include <vector>

namespace Kivo::Internal
{

class INetworkConfigManager
{
public:
    virtual ~INetworkConfigManager() = default;
    virtual Stage::Task<void> Initialize() = 0;
    virtual std::shared_ptr<IAd> CreateAd(AdNetwork network, AdFormat format, const std::string& id) = 0;
};

class NetworkConfigManager : public INetworkConfigManager, public std::enable_shared_from_this<NetworkConfigManager>
{
public:
    // From the configuration object's optional "networks" array.
    explicit NetworkConfigManager(const Stage::Json& node);

    // Starts every network, one after the other; an error stops the ones after it.
    Stage::Task<void> Initialize() override;
    // The ad of the first network of that kind; a NullAd when none is configured.
    std::shared_ptr<IAd> CreateAd(AdNetwork network, AdFormat format, const std::string& id) override;

    const std::vector<std::shared_ptr<INetworkConfig>>& Networks() const { return _networks; }

private:
    static Stage::Task<void> InitializeImpl(std::shared_ptr<NetworkConfigManager> self);
    std::vector<std::shared_ptr<INetworkConfig>> _networks;
};

} // namespace Kivo::Internal
