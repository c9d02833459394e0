// The configured ad formats, in configuration order; the first entry of a
// format is the one used.
#pragma once

#include "kivo/Runtime/Kivo/Internal/AdConfig.h"

#include <vector>

namespace Kivo::Internal
{

class IAdConfigManager
{
public:
    virtual ~IAdConfigManager() = default;
    virtual std::shared_ptr<IAd> CreateAd(AdFormat format) = 0;
};

class AdConfigManager : public IAdConfigManager
{
public:
    AdConfigManager(std::shared_ptr<INetworkConfigManager> manager, const Stage::Json& node);
    // A NullAd when the format is not configured.
    std::shared_ptr<IAd> CreateAd(AdFormat format) override;

    const std::vector<std::shared_ptr<IAdConfig>>& Ads() const { return _ads; }

private:
    std::shared_ptr<INetworkConfigManager> _manager;
    std::vector<std::shared_ptr<IAdConfig>> _ads;
};

} // namespace Kivo::Internal
