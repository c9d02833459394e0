/*
 * Passes on only an event's name, and checks its flag first, so a dropped event never reaches the
 * log manager.
 */
#include "kivo/Runtime/Kivo/NullAnalyticsManager.h"

namespace Kivo
{

NullAnalyticsManager::NullAnalyticsManager(std::shared_ptr<ILogManager> logManager)
    : _logManager(std::move(logManager))
{
}

void NullAnalyticsManager::LogEvent(const IAnalyticsEvent& event)
{
    if (!_initialized) return;
    _logManager->Log(event.EventName());
}

} // namespace Kivo
