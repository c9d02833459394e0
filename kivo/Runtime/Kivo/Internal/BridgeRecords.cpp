/*
 * Holds the record conversions that need more than the plain member mapping: the time-out's short
 * text and the strict report readers.
 */
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

#include <charconv>

namespace Kivo::Internal
{

void to_json(Stage::Json& j, const TestConnectionRequest& r)
{
    char text[32];
    // Widening the float directly would expose its binary error. Its shortest text, such as "0.2",
    // is read back as a double, which the JSON writer then prints as 0.2.
    const auto end = std::to_chars(text, text + sizeof text, r.time_out).ptr;
    double seconds = 0;
    std::from_chars(text, end, seconds);
    j = Stage::Json{{"host_name", r.host_name}, {"time_out", seconds}};
}

void from_json(const Stage::Json& j, TestConnectionRequest& r)
{
    // A missing member takes the default here, but one of the wrong kind still throws.
    r.host_name = j.value("host_name", std::string());
    r.time_out = j.value("time_out", 0.0f);
}

ErrorResponse BridgeRecords::ReadError(const std::string& text)
{
    const auto node = Stage::Json::parse(text);
    ErrorResponse response;
    // Unlike value, at throws on a missing member, so an incomplete report cannot pass as code 0.
    response.code = Stage::JsonGet<int>(node.at("code"));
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
    // Accepts only JSON true or false; a 1 throws.
    response.rewarded = node.at("rewarded").get<bool>();
    return response;
}

} // namespace Kivo::Internal
