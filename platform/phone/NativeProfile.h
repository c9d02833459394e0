// How the simulated native half behaves: the device it pretends to be, the
// connection test's outcome, and per ad network the SDK's behaviour (start-up,
// fill rate, load and show latency, load and show failures, rewarded or
// canceled, clicks, spontaneous reloads). Read from a JSON profile so tests,
// demos and the headless runner can stage any ad outcome:
//
//   {"seed": 7,
//    "device": {"version_name": "1.4.0", "version_code": "140", "density": 2.625,
//               "view_width": 1080, "view_height": 1920},
//    "connection": {"reachable": true, "latency": 0.05},
//    "networks": {"ad_mob": {"fill_rate": 0.8, "load_latency": 1.5, ...}, ...}}
//
// Every member is optional. A member of the wrong kind or out of range is
// logged and keeps its default: a profile is outside input.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Phone
{

struct NetworkBehaviour
{
    bool initialize = true;       // what the SDK's start-up reports
    double initializeLatency = 0.1;
    bool create = true;           // create calls succeed
    double fillRate = 1.0;        // chance that a load fills
    double loadLatency = 0.5;
    int loadErrorCode = 3;
    std::string loadErrorMessage = "No fill.";
    double showFailureRate = 0.0; // chance that a show of a loaded ad fails
    double showLatency = 2.0;     // time on screen before the close report
    int showErrorCode = 1;
    std::string showErrorMessage = "The ad failed to show.";
    double rewardRate = 1.0;      // rewarded kinds: chance the reward is earned
    double clickRate = 0.0;       // chance of a click report during a show or on a banner after it loads
    double reloadInterval = 0.0;  // > 0: a loaded unit reports a spontaneous load every that many seconds
    bool answerShows = true;      // false: a show gets no close or failure report (a broken SDK)
};

struct DeviceProfile
{
    std::string versionName = "1.0.0";
    std::string versionCode = "1";
    double density = 2.625;
    int viewWidth = 1080;
    int viewHeight = 1920;
};

struct ConnectionProfile
{
    bool reachable = true;
    double latency = 0.05; // seconds; a test whose time-out is shorter fails
};

struct NativeProfile
{
    std::uint64_t seed = 1;
    DeviceProfile device;
    ConnectionProfile connection;
    // By network id ("ad_mob", "facebook_ads", "iron_source", "unity_ads"); others use defaults.
    std::map<std::string, NetworkBehaviour> networks;

    const NetworkBehaviour& Network(const std::string& id) const;

    // Reads a profile; nullopt (with a log line) when the text is not a JSON object.
    static std::optional<NativeProfile> Parse(std::string_view text);
};

} // namespace Phone
