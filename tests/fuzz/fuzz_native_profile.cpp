// Any text as the simulated native half's profile: refused (not a JSON
// object) or read, every value it keeps within the documented ranges.
#include "platform/phone/NativeProfile.h"
#include "platform/stage/core/Log.h"

#include <cstdint>
#include <string_view>

namespace
{
bool InRange(double v, double lo, double hi)
{
    // Both comparisons are false for NaN, so a NaN counts as out of range without a test of its
    // own.
    return v >= lo && v <= hi;
}

bool Sound(const Phone::NetworkBehaviour& b)
{
    // The upper limit for latencies and the reload interval: 24 * 3600 = 86400. Rates are held to
    // 0 to 1 instead.
    constexpr double Long = 24.0 * 3600.0;
    return InRange(b.initializeLatency, 0, Long) && InRange(b.fillRate, 0, 1) && InRange(b.loadLatency, 0, Long) &&
           InRange(b.showFailureRate, 0, 1) && InRange(b.showLatency, 0, Long) && InRange(b.rewardRate, 0, 1) &&
           InRange(b.clickRate, 0, 1) && InRange(b.reloadInterval, 0, Long);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A refused text is a correct outcome, so only a profile that was read gets checked.
    if (const auto profile = Phone::NativeProfile::Parse(text))
    {
        if (!InRange(profile->device.density, 0.1, 10) || !InRange(profile->connection.latency, 0, 24.0 * 3600.0))
            __builtin_trap();
        // Each entry is checked twice, as stored in the map and as the lookup by its id returns
        // it.
        for (const auto& [id, behaviour] : profile->networks)
            if (!Sound(behaviour) || !Sound(profile->Network(id))) __builtin_trap();
        // An id the profile need not list must still give a behaviour within the ranges.
        if (!Sound(profile->Network("not configured"))) __builtin_trap();
    }
    Stage::Log::Clear();
    return 0;
}
