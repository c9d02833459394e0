// The JSON type of records and payloads, for headers: it names Stage::Json
// without the library. Headers include only this; a source that reads or
// writes JSON includes JsonCodec.h (the library, the checked readers and the
// record macros), so nlohmann/json is compiled only where it is used.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace Stage
{

// Records are written with members in declared order (ordered_json keeps
// insertion order), so what we write matches the member order of the type.
using Json = nlohmann::ordered_json;

} // namespace Stage

// Declares a record's to_json/from_json in a header; one source defines them
// with STAGE_JSON_DEFINE(Type, members...).
#define STAGE_JSON_DECLARE(Type)                                                                            \
    void to_json(::Stage::Json& nlohmann_json_j, const Type& nlohmann_json_t);                               \
    void from_json(const ::Stage::Json& nlohmann_json_j, Type& nlohmann_json_t);
