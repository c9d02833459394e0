/*
 * Accepts events through the IAnalyticsEvent interface, so a new event type needs no change here.
 */
#pragma once

#include "kivo/Runtime/Kivo/IAnalyticsEvent.h"
#include "kivo/Runtime/Kivo/IService.h"

namespace Kivo
{

class IAnalyticsManager : public virtual IService
{
public:
    virtual void LogEvent(const IAnalyticsEvent& event) = 0;
};

} // namespace Kivo
