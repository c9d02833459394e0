#include "kivo/Runtime/Kivo/Internal/JsonRead.h"

#include "platform/stage/storage/JsonCodec.h"

namespace Kivo::Internal
{
namespace
{
[[noreturn]] void Wrong(const Stage::Json& value, const char* name, const char* kind)
{
    throw Stage::Json::type_error::create(
        302, std::string("\"") + name + "\" must be " + kind + ", but is " + value.type_name(), &value);
}
} // namespace

const Stage::Json& JsonRead::Required(const Stage::Json& node, const char* name)
{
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
