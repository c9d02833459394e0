/*
 * Turns a parse exception from nlohmann/json into a warning and an empty optional, so callers test
 * the result instead of catching.
 */
#include "platform/stage/storage/JsonCodec.h"

#include "platform/stage/core/Log.h"

namespace Stage
{

std::optional<Json> ParseJson(std::string_view text, std::string_view what)
{
    try
    {
        return Json::parse(text.begin(), text.end());
    }
    catch (const Json::exception& e)
    {
        Log::Warning(std::string("bad JSON in ") + std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

} // namespace Stage
