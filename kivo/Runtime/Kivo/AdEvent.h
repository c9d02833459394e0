// The analytics event reported for every full-screen show: "kivo_ad" with
// the format and the result as texts.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/IAnalyticsEvent.h"

namespace Kivo
{

class AdEvent : public IAnalyticsEvent
{
public:
    AdEvent(AdFormat format, AdResult result) : _format(format), _result(result) {}

    AdFormat Format() const { return _format; }
    AdResult Result() const { return _result; }
    std::string EventName() const override;
    std::map<std::string, AnalyticsValue> Parameters() const override;

private:
    AdFormat _format;
    AdResult _result;
};

} // namespace Kivo
