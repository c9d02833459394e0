// JSON for records and payloads. Records are written with members in
// declared order (ordered_json keeps insertion order), so what we write
// matches the member order of the record type.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Stage
{

using Json = nlohmann::ordered_json;

// Parses text; nullopt (and a log line naming what) when it is not JSON.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

} // namespace Stage

// Declares to_json/from_json for a record with members in the given order.
// Reading is lenient: a missing member keeps its default.
// Reading throws Json::exception for a member of the wrong kind; callers at an
// input boundary catch it and fall back to a default.
#define STAGE_JSON_RECORD(Type, ...)                                                                        \
    inline void to_json(::Stage::Json& nlohmann_json_j, const Type& nlohmann_json_t)                        \
    {                                                                                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                            \
    }                                                                                                       \
    inline void from_json(const ::Stage::Json& nlohmann_json_j, Type& nlohmann_json_t)                      \
    {                                                                                                       \
        const Type nlohmann_json_default_obj{};                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))             \
    }
