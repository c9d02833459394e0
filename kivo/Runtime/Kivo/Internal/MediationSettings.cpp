/*
 * Builds a MediationSettings by laying the members present in the JSON object over the struct's
 * own defaults. Parse hands each field's current value to a read helper as the fallback, so an
 * absent member leaves the default in place. A bad value throws out of Parse, so the caller never
 * gets half-read settings.
 */
#include "kivo/Runtime/Kivo/Internal/MediationSettings.h"

#include "kivo/Runtime/Kivo/Internal/JsonRead.h"
#include "platform/stage/storage/JsonCodec.h"

#include <stdexcept>

namespace Kivo::Internal
{
namespace
{
double ReadSeconds(const Stage::Json& node, const char* name, double fallback)
{
    if (!node.contains(name)) return fallback;
    const double seconds = JsonRead::Number(node.at(name), name);
    // Zero is let through because a ShowTimeOut of 0 means no limit; -1 throws.
    if (seconds < 0) throw std::invalid_argument(std::string("\"") + name + "\" must not be negative");
    return seconds;
}

bool ReadFlag(const Stage::Json& node, const char* name, bool fallback)
{
    return node.contains(name) ? JsonRead::Boolean(node.at(name), name) : fallback;
}
} // namespace

MediationSettings MediationSettings::Parse(const Stage::Json& node)
{
    JsonRead::RequireObject(node, "mediation");
    MediationSettings settings;
    settings.ShowTimeOut = ReadSeconds(node, "show_time_out", settings.ShowTimeOut);
    settings.RetryFailedLoads = ReadFlag(node, "retry_failed_loads", settings.RetryFailedLoads);
    settings.ExpireLoadedAds = ReadFlag(node, "expire_loaded_ads", settings.ExpireLoadedAds);
    settings.AdExpiry = ReadSeconds(node, "ad_expiry", settings.AdExpiry);
    settings.AppOpenAdExpiry = ReadSeconds(node, "app_open_ad_expiry", settings.AppOpenAdExpiry);
    if (node.contains("connection_test_host"))
    {
        settings.ConnectionTestHost = JsonRead::String(node.at("connection_test_host"), "connection_test_host");
        // An absent host keeps the default, but a present and empty one is refused, not replaced
        // by it.
        if (settings.ConnectionTestHost.empty())
            throw std::invalid_argument("\"connection_test_host\" must not be empty");
    }
    return settings;
}

} // namespace Kivo::Internal
