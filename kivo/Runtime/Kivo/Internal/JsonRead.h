// Strict readers for the ads configuration: a missing required member throws
// nlohmann's out_of_range (missing key), a member of the wrong JSON kind its
// type_error, an integer beyond int's range out_of_range. (nlohmann alone would turn true into 1 or 2.5 into 2.)
#pragma once

#include "platform/stage/storage/Json.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Kivo::Internal
{

class JsonRead
{
public:
    // How deep the configuration may nest objects and arrays (waterfalls within waterfalls among
    // them): far beyond any real configuration, and shallow enough that nothing that reads or walks
    // it can run out of stack.
    static constexpr int MaxDepth = 64;
    // Refuses text that nests deeper than MaxDepth, before it is parsed: logs an error and throws
    // parse_error, the failure of text that is not JSON.
    static void CheckDepth(std::string_view text);
    // The same refusal for a waterfall found nested too deep in a parsed node.
    [[noreturn]] static void TooDeep(const std::string& where);

    static const Stage::Json& Required(const Stage::Json& node, const char* name);
    static std::string String(const Stage::Json& value, const char* name);
    static int Integer(const Stage::Json& value, const char* name);
    static double Number(const Stage::Json& value, const char* name);
    static bool Boolean(const Stage::Json& value, const char* name);
    static void RequireObject(const Stage::Json& value, const char* name);
    static void RequireArray(const Stage::Json& value, const char* name);
};

} // namespace Kivo::Internal
