/*
 * Builds the event's name and parameters anew on each call, with AnalyticsUtils turning the stored
 * enums into texts.
 */
#include "kivo/Runtime/Kivo/AdEvent.h"

#include "kivo/Runtime/Kivo/AnalyticsUtils.h"

namespace Kivo
{

std::string AdEvent::EventName() const { return AnalyticsUtils::MakeLibraryEvent("ad"); }

std::map<std::string, AnalyticsValue> AdEvent::Parameters() const
{
    return {
        {"format", AnalyticsUtils::ParseAdFormat(_format)},
        {"result", AnalyticsUtils::ParseAdResult(_result)},
    };
}

} // namespace Kivo
