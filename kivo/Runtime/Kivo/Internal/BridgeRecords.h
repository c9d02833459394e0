// The records that travel over the message bridge, with their exact member
// names in declared order. Reading a reply is lenient where a missing member
// simply means 0 (sizes); reports the library acts on are read strictly: a
// text that is not JSON, a missing member or one of the wrong kind throws
// (nlohmann::json::parse_error, out_of_range, type_error) out of the handler.
#pragma once

#include "platform/stage/storage/JsonCodec.h"

#include <string>

namespace Kivo::Internal
{

struct CallAsyncRequest
{
    std::string callback_tag;
    std::string message;
};
STAGE_JSON_RECORD(CallAsyncRequest, callback_tag, message)

struct ViewSizeResponse
{
    int width = 0;
    int height = 0;
};
STAGE_JSON_RECORD(ViewSizeResponse, width, height)

struct TestConnectionRequest
{
    std::string host_name;
    float time_out = 0.0f;
};
// The time-out is written as the float's shortest text (0.2, not 0.20000000298023224).
void to_json(Stage::Json& j, const TestConnectionRequest& r);
void from_json(const Stage::Json& j, TestConnectionRequest& r);

struct CreateBannerAdRequest
{
    std::string adId;
    int adSize = 0;
};
STAGE_JSON_RECORD(CreateBannerAdRequest, adId, adSize)

struct GetBannerAdSizeResponse
{
    int width = 0;
    int height = 0;
};
STAGE_JSON_RECORD(GetBannerAdSizeResponse, width, height)

struct UnityInitializeRequest
{
    std::string gameId;
    bool testModeEnabled = false;
};
STAGE_JSON_RECORD(UnityInitializeRequest, gameId, testModeEnabled)

struct AdjustInitializeRequest
{
    std::string token;
    int environment = 0;
    int logLevel = 0;
    bool eventBufferingEnabled = false;
};
STAGE_JSON_RECORD(AdjustInitializeRequest, token, environment, logLevel, eventBufferingEnabled)

struct PositionRequest
{
    int x = 0;
    int y = 0;
};
STAGE_JSON_RECORD(PositionRequest, x, y)

struct SizeRequest
{
    int width = 0;
    int height = 0;
};
STAGE_JSON_RECORD(SizeRequest, width, height)

// {"code": int, "message": string}: the native side's report of a failure.
struct ErrorResponse
{
    int code = 0;
    std::string message;
};
STAGE_JSON_RECORD(ErrorResponse, code, message)

// Unity Ads' show failure {"ad_id", "message"} and close {"ad_id", "rewarded"}.
struct OnFailedToShowResponse
{
    std::string ad_id;
    std::string message;
};
STAGE_JSON_RECORD(OnFailedToShowResponse, ad_id, message)

struct OnClosedResponse
{
    std::string ad_id;
    bool rewarded = false;
};
STAGE_JSON_RECORD(OnClosedResponse, ad_id, rewarded)

class BridgeRecords
{
public:
    // Serialises a record as one JSON object text.
    template <class Record> static std::string Write(const Record& record)
    {
        Stage::Json node = record;
        return node.dump();
    }
    // Lenient: every missing member keeps its default; throws when the text is not JSON.
    template <class Record> static Record ReadLenient(const std::string& text)
    {
        return Stage::Json::parse(text).get<Record>();
    }
    // Strict readers of the reports: every member is required and typed.
    static ErrorResponse ReadError(const std::string& text);
    static OnFailedToShowResponse ReadUnityFailedToShow(const std::string& text);
    static OnClosedResponse ReadUnityClosed(const std::string& text);
};

} // namespace Kivo::Internal
