// One stored setting as the store keeps it: an int, a float, a string, or a
// row that exists but could not be read back (it reads as the default and
// stays stored until it is overwritten or deleted).
#pragma once

#include <string>
#include <variant>

namespace Stage
{

struct UnreadableValue
{
    std::string reason;
    bool operator==(const UnreadableValue&) const = default;
};

using StoredValue = std::variant<int, float, std::string, UnreadableValue>;

// "int", "float", "string" or "unreadable".
const char* StoredKindName(const StoredValue& value);

} // namespace Stage
