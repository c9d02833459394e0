#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

namespace Kivo::Internal
{

ErrorResponse BridgeRecords::ReadError(const std::string& text)
{
    const auto node = Stage::Json::parse(text);
    ErrorResponse response;
    response.code = node.at("code").get<int>();
    response.message = node.at("message").get<std::string>();
    return response;
}

OnFailedToShowResponse BridgeRecords::ReadUnityFailedToShow(const std::string& text)
{
    const auto node = Stage::Json::parse(text);
    OnFailedToShowResponse response;
    response.ad_id = node.at("ad_id").get<std::string>();
    response.message = node.at("message").get<std::string>();
    return response;
}

OnClosedResponse BridgeRecords::ReadUnityClosed(const std::string& text)
{
    const auto node = Stage::Json::parse(text);
    OnClosedResponse response;
    response.ad_id = node.at("ad_id").get<std::string>();
    response.rewarded = node.at("rewarded").get<bool>();
    return response;
}

} // namespace Kivo::Internal
