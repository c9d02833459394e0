/*
 * Keeps analytics events in memory, mirrors them to a file when there is a path, and answers
 * dependency checks with a staged status. LogEvent stores the event first and builds the file line
 * from the stored copy, so Events and Take do not depend on the file. Take only moves an index
 * forward; the list itself is never shortened.
 */
#include "platform/phone/DesktopAnalytics.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/tasks/WorkerPool.h"

#include <fstream>

namespace Phone
{

std::string_view ToString(DependencyStatus status)
{
    switch (status)
    {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that is none of the enumerators above.
    return "UnavailableOther";
}

DesktopAnalytics::DesktopAnalytics(Stage::Host& host, std::filesystem::path logPath)
    : _host(host), _logPath(std::move(logPath))
{
}

void DesktopAnalytics::StageDependencies(DependencyStatus status, double latency)
{
    _status = status;
    _latency = latency < 0 ? 0 : latency;
}

Stage::Task<DependencyStatus> DesktopAnalytics::CheckAndFixDependenciesAsync()
{
    Stage::TaskCompletionSource<DependencyStatus> done;
    // Copied now: a StageDependencies call made while this answer is on its way changes only later
    // checks.
    const auto status = _status;
    // Answered from a worker thread at a point of the host's clock.
    _host.Workers().RunAt(_host.Clock().Now() + _latency, [done, status]() mutable { done.TrySetResult(status); });
    return done.GetTask();
}

std::string DesktopAnalytics::ToJsonLine(const AnalyticsEvent& event)
{
    Stage::Json parameters = Stage::Json::object();
    for (const auto& p : event.parameters)
        std::visit([&](const auto& v) { parameters[p.name] = v; }, p.value);
    Stage::Json line;
    line["name"] = event.name;
    line["parameters"] = std::move(parameters);
    return line.dump();
}

void DesktopAnalytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters)
{
    _events.push_back({name, std::move(parameters)});
    if (_logPath.empty() || _logFailed) return;
    // Opened in append mode for each event, so lines from earlier runs stay in the file.
    std::ofstream out(_logPath, std::ios::app);
    out << ToJsonLine(_events.back()) << '\n';
    if (!out)
    {
        // Once: the events are still recorded in memory.
        _logFailed = true;
        Stage::Log::Error("phone: analytics events cannot be written to " + _logPath.string());
    }
}

std::vector<AnalyticsEvent> DesktopAnalytics::Take()
{
    // With five events recorded and _taken at 3, this copies the fourth and fifth; a second call
    // straight after returns nothing.
    std::vector<AnalyticsEvent> out(_events.begin() + static_cast<std::ptrdiff_t>(_taken), _events.end());
    _taken = _events.size();
    return out;
}

} // namespace Phone
