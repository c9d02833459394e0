/*
 * Checks JSON values before converting them, so that a wrong kind ends in an exception naming the
 * member instead of a silent conversion. CheckDepth works on the raw text and has to run before
 * parsing; the other readers work on parsed nodes.
 */
#include "kivo/Runtime/Kivo/Internal/JsonRead.h"

#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{
namespace
{
// Builds messages such as: "width" must be an integer, but is string.
[[noreturn]] void Wrong(const Stage::Json& value, const char* name, const char* kind)
{
    throw Stage::Json::type_error::create(
        302, std::string("\"") + name + "\" must be " + kind + ", but is " + value.type_name(), &value);
}
} // namespace

// Counts open brackets in one pass without recursion, so deep text cannot exhaust the stack here.
// Closers at depth 0 are ignored; otherwise a leading "]]" would take the count to -2 and let two
// extra levels through.
void JsonRead::CheckDepth(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // An escape covers exactly one character. In \" the quote does not end the string; in
            // \\" the second backslash uses up the escape and the quote does. Brackets inside
            // strings are never counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // Incremented before the test, so 64 open levels pass and the 65th opener is refused.
            if (++depth > MaxDepth) TooDeep("at byte " + std::to_string(i));
        }
        // Unbalanced closers are the parser's to report.
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
}

void JsonRead::TooDeep(const std::string& where)
{
    const std::string what = "the ads configuration nests deeper than " + std::to_string(MaxDepth) + " levels (" +
                             where + ")";
    Stage::Log::Error("kivo-x: " + what + "; it is refused and no ads are served");
    throw Stage::Json::parse_error::create(101, 0, what, nullptr);
}

const Stage::Json& JsonRead::Required(const Stage::Json& node, const char* name)
{
    // Checked first so that a non-object is reported by kind. The returned reference points into
    // node, which must outlive it.
    RequireObject(node, "an element");
    return node.at(name);
}

std::string JsonRead::String(const Stage::Json& value, const char* name)
{
    if (!value.is_string()) Wrong(value, name, "a string");
    return value.get<std::string>();
}

int JsonRead::Integer(const Stage::Json& value, const char* name)
{
    if (!value.is_number_integer()) Wrong(value, name, "an integer");
    return Stage::JsonGet<int>(value);
}

double JsonRead::Number(const Stage::Json& value, const char* name)
{
    // Integers pass too: 3 is read as 3.0.
    if (!value.is_number()) Wrong(value, name, "a number");
    return value.get<double>();
}

bool JsonRead::Boolean(const Stage::Json& value, const char* name)
{
    if (!value.is_boolean()) Wrong(value, name, "a boolean");
    return value.get<bool>();
}

void JsonRead::RequireObject(const Stage::Json& value, const char* name)
{
    if (!value.is_object()) Wrong(value, name, "an object");
}

void JsonRead::RequireArray(const Stage::Json& value, const char* name)
{
    if (!value.is_array()) Wrong(value, name, "an array");
}

} // namespace Kivo::Internal
