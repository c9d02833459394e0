/*
 * Describes an event as a name plus typed parameters; the map holds one value per key, sorted by
 * key.
 */
#pragma once

#include <map>
#include <string>
#include <variant>

namespace Kivo
{

using AnalyticsValue = std::variant<std::string, long long, double, bool>;

class IAnalyticsEvent
{
public:
    virtual ~IAnalyticsEvent() = default;
    virtual std::string EventName() const = 0;
    virtual std::map<std::string, AnalyticsValue> Parameters() const = 0;
};

} // namespace Kivo
