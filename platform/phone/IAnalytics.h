// The phone's analytics service as the game sees it (Firebase Analytics on a
// phone): a check of its own dependencies that may finish on another thread,
// and events with named text and integer parameters, kept in the order sent.
#pragma once

#include "platform/stage/tasks/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Phone
{

enum class DependencyStatus : int
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

std::string_view ToString(DependencyStatus status);

struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, std::int64_t> value;
};

struct AnalyticsEvent
{
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class IAnalytics
{
public:
    virtual ~IAnalytics() = default;
    // Checks (and fixes where it can) what the service needs; may complete on a worker thread.
    virtual Stage::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // Main thread.
    virtual void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) = 0;
};

} // namespace Phone
