// Reading and writing JSON: the whole nlohmann/json library, parsing with a
// log line, number reads checked against the target type, and the record
// macros. Sources include this; headers name the type through Json.h.
#pragma once

#include "platform/stage/storage/Json.h"

#include <nlohmann/json.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Stage
{

// Parses text; nullopt (and a log line naming what) when it is not JSON.
std::optional<Json> ParseJson(std::string_view text, std::string_view what);

namespace JsonDetail
{
template <class T> struct IsVector : std::false_type
{
};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type
{
};

// A number read into a whole-number type (or an enumeration) must fit it:
// nlohmann converts without looking, and a float outside the type's range
// makes that conversion undefined. Throws Json::out_of_range (406) otherwise;
// vectors are checked element by element, other types are left to nlohmann.
template <class T> void CheckRange(const Json& value)
{
    if constexpr (std::is_enum_v<T>)
        CheckRange<std::underlying_type_t<T>>(value);
    else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
    {
        if (!value.is_number()) return;
        bool fits = true;
        if (value.is_number_unsigned())
            fits = value.get_ref<const Json::number_unsigned_t&>() <=
                   static_cast<unsigned long long>(std::numeric_limits<T>::max());
        else if (value.is_number_integer())
        {
            const long long v = value.get_ref<const Json::number_integer_t&>();
            if (v < 0)
                fits = std::is_signed_v<T> && v >= static_cast<long long>(std::numeric_limits<T>::min());
            else
                fits = static_cast<unsigned long long>(v) <=
                       static_cast<unsigned long long>(std::numeric_limits<T>::max());
        }
        else
        {
            // Truncation toward zero must land inside the type.
            const double v = value.get_ref<const Json::number_float_t&>();
            fits = v > static_cast<double>(std::numeric_limits<T>::min()) - 1.0 &&
                   v < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        }
        if (!fits) throw Json::out_of_range::create(406, "number " + value.dump() + " is out of range", &value);
    }
    else if constexpr (IsVector<T>::value)
    {
        if (value.is_array())
            for (const auto& element : value)
                CheckRange<typename T::value_type>(element);
    }
}

// A record member as nlohmann's value(name, fallback) reads it, range-checked.
template <class T> void ReadMember(const Json& j, const char* name, T& out, const T& fallback)
{
    if (!j.is_object())
        throw Json::type_error::create(306, std::string("cannot use value() with ") + j.type_name(), &j);
    const auto it = j.find(name);
    if (it == j.end())
    {
        out = fallback;
        return;
    }
    CheckRange<T>(*it);
    out = it->template get<T>();
}
} // namespace JsonDetail

// value.get<T>(), except that a number which does not fit a whole-number T (or
// the enumeration's underlying type) throws Json::out_of_range instead of
// converting to garbage or undefined behaviour.
template <class T> T JsonGet(const Json& value)
{
    JsonDetail::CheckRange<T>(value);
    return value.get<T>();
}

} // namespace Stage

#define STAGE_JSON_FROM_WITH_DEFAULT(v1)                                                                    \
    ::Stage::JsonDetail::ReadMember(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

#define STAGE_JSON_BODIES(Specifier, Type, ...)                                                             \
    Specifier void to_json(::Stage::Json& nlohmann_json_j, const Type& nlohmann_json_t)                     \
    {                                                                                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                            \
    }                                                                                                       \
    Specifier void from_json(const ::Stage::Json& nlohmann_json_j, Type& nlohmann_json_t)                   \
    {                                                                                                       \
        const Type nlohmann_json_default_obj{};                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(STAGE_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))                \
    }

// Defines to_json/from_json for a record with members in the given order:
// STAGE_JSON_RECORD inline, where the record is declared (a source, or a
// header that only sources include); STAGE_JSON_DEFINE in the one source of
// a record whose header declared them with STAGE_JSON_DECLARE.
// Reading is lenient: a missing member keeps its default.
// Reading throws Json::exception for a member of the wrong kind, or a number
// that does not fit a whole-number member; callers at an input boundary catch
// it and fall back to a default.
#define STAGE_JSON_RECORD(Type, ...) STAGE_JSON_BODIES(inline, Type, __VA_ARGS__)
#define STAGE_JSON_DEFINE(Type, ...) STAGE_JSON_BODIES(, Type, __VA_ARGS__)
