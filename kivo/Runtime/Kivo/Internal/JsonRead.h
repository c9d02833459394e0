// Strict readers for the ads configuration: a missing required member throws
// nlohmann's out_of_range (missing key), a member of the wrong JSON kind its
// type_error, an integer beyond int's range out_of_range. (nlohmann alone would turn true into 1 or 2.5 into 2.)
#pragma once

#include "platform/stage/storage/Json.h"

#include <string>

namespace Kivo::Internal
{

class JsonRead
{
public:
    static const Stage::Json& Required(const Stage::Json& node, const char* name);
    static std::string String(const Stage::Json& value, const char* name);
    static int Integer(const Stage::Json& value, const char* name);
    static double Number(const Stage::Json& value, const char* name);
    static bool Boolean(const Stage::Json& value, const char* name);
    static void RequireObject(const Stage::Json& value, const char* name);
    static void RequireArray(const Stage::Json& value, const char* name);
};

} // namespace Kivo::Internal
