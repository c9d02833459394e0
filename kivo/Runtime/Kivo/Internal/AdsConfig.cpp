/*
 * Builds the ads configuration from JSON, then leaves start-up to the network manager and the
 * making of ads to the ad manager.
 */
#include "kivo/Runtime/Kivo/Internal/AdsConfig.h"

#include "kivo/Runtime/Kivo/Internal/JsonRead.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{

std::shared_ptr<AdsConfig> AdsConfig::Parse(const std::string& text)
{
    // Before the parser and everything after it walk the text.
    JsonRead::CheckDepth(text);
    return Parse(Stage::Json::parse(text));
}

std::shared_ptr<AdsConfig> AdsConfig::Parse(const Stage::Json& node)
{
    auto config = std::make_shared<AdsConfig>();
    // Built first because the ad manager takes it; an exception from either leaves the caller with
    // no half-built configuration.
    config->_networkManager = std::make_shared<NetworkConfigManager>(node);
    config->_adManager = std::make_shared<AdConfigManager>(config->_networkManager, node);
    // Without this member the settings keep their defaults.
    if (node.contains("mediation")) config->_settings = MediationSettings::Parse(node.at("mediation"));
    return config;
}

Stage::Task<void> AdsConfig::Initialize() { return _networkManager->Initialize(); }

std::shared_ptr<IAd> AdsConfig::CreateAd(AdFormat format) { return _adManager->CreateAd(format); }

} // namespace Kivo::Internal
