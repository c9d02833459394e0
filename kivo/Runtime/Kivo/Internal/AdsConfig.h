// The ads configuration: which networks start, in which order, and which
// network ad unit(s) serve each format. Members not known are ignored; the
// optional "mediation" object holds the mediation settings.
#pragma once

#include "kivo/Runtime/Kivo/Internal/AdConfigManager.h"
#include "kivo/Runtime/Kivo/Internal/MediationSettings.h"
#include "kivo/Runtime/Kivo/Internal/NetworkConfigManager.h"

#include <memory>
#include <string>

namespace Kivo::Internal
{

class AdsConfig
{
public:
    // Throws nlohmann's parse_error for text that is not JSON or that nests deeper than
    // JsonRead::MaxDepth, out_of_range for a missing required member, type_error for a member of
    // the wrong kind.
    static std::shared_ptr<AdsConfig> Parse(const std::string& text);
    static std::shared_ptr<AdsConfig> Parse(const char* text) { return Parse(std::string(text)); }
    static std::shared_ptr<AdsConfig> Parse(const Stage::Json& node);

    Stage::Task<void> Initialize();
    std::shared_ptr<IAd> CreateAd(AdFormat format);

    const MediationSettings& Settings() const { return _settings; }
    const std::shared_ptr<NetworkConfigManager>& NetworkManager() const { return _networkManager; }
    const std::shared_ptr<AdConfigManager>& AdManager() const { return _adManager; }

private:
    std::shared_ptr<NetworkConfigManager> _networkManager;
    std::shared_ptr<AdConfigManager> _adManager;
    MediationSettings _settings;
};

} // namespace Kivo::Internal
