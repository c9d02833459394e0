/*
 * Converts booleans and floats between their wire text and C++ values.
 */
#include "kivo/Runtime/Kivo/Utils.h"

#include <charconv>

namespace Kivo
{

std::string Utils::ToString(bool value) { return value ? "true" : "false"; }

bool Utils::ToBool(std::string_view text) { return text == "true"; }

float Utils::ParseFloat(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    std::string_view digits = text;
    // from_chars takes a leading minus but no plus, so "+1.5" is parsed from "1.5".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    float value = 0.0f;
    // from_chars never looks at the locale: the point is the only decimal separator.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing text: from "1.5x" from_chars reads 1.5 and stops at the x,
    // which is an error here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw FormatError("Input string was not in a correct format: \"" + std::string(text) + "\"");
    return value;
}

} // namespace Kivo
