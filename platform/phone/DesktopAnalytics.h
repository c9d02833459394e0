// The desktop's stand-in for the phone's analytics service: it records every
// event with its parameters in the order sent, appends each one as a JSON line
// to a file in the user's data folder (analytics.jsonl; what a phone would
// send on), and hands back what was recorded (all of this run, or what came
// since the last Take). Its dependency check answers a staged status from a
// worker thread, as the phone's does.
#pragma once

#include "platform/phone/IAnalytics.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Stage
{
class Host;
}

namespace Phone
{

class DesktopAnalytics final : public IAnalytics
{
public:
    // logPath: where the events are kept (empty: in memory only).
    DesktopAnalytics(Stage::Host& host, std::filesystem::path logPath = {});

    // The status the next dependency check answers, and how long it takes (seconds of the host's clock).
    void StageDependencies(DependencyStatus status, double latency = 0.05);

    Stage::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {}) override;

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    // The events recorded since the last call, oldest first.
    std::vector<AnalyticsEvent> Take();

    // One event as a JSON line: {"name":…,"parameters":{…}} with the parameters in order.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    Stage::Host& _host;
    std::filesystem::path _logPath;
    DependencyStatus _status = DependencyStatus::Available;
    double _latency = 0.05;
    std::vector<AnalyticsEvent> _events;
    std::size_t _taken = 0;
    bool _logFailed = false;
};

} // namespace Phone
