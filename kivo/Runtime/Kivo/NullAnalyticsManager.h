// The analytics manager used when the game gives none: it is never
// initialised, so every event is dropped.
#pragma once

#include "kivo/Runtime/Kivo/IAnalyticsManager.h"
#include "kivo/Runtime/Kivo/ILogManager.h"

#include <memory>
#include <stack>
#include <string>

namespace Kivo
{

class NullAnalyticsManager : public IAnalyticsManager
{
public:
    explicit NullAnalyticsManager(std::shared_ptr<ILogManager> logManager);
    void LogEvent(const IAnalyticsEvent& event) override;

private:
    std::shared_ptr<ILogManager> _logManager;
    std::stack<std::string> _screens;
    bool _initialized = false;
};

} // namespace Kivo
