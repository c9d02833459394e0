// How the mediation layer behaves where a network's silence or failure would
// otherwise leave it stuck; read from the ads configuration's optional
// "mediation" object. Every mend can be switched off to get the bare rules.
#pragma once

#include "platform/stage/storage/Json.h"

#include <string>

namespace Kivo::Internal
{

struct MediationSettings
{
    // A full-screen show without a native close or failure ends as Failed after
    // this many real seconds; later reports for it are ignored. 0: no limit,
    // and any report resolves whatever show is pending.
    double ShowTimeOut = 120.0;
    // Failed loads are retried on the guard's back-off schedule.
    bool RetryFailedLoads = true;
    // Ads loaded longer ago than these real seconds count as not loaded.
    bool ExpireLoadedAds = true;
    double AdExpiry = 3600.0;
    double AppOpenAdExpiry = 4.0 * 3600.0;
    // Host the connection test before a show tries to reach.
    std::string ConnectionTestHost = "www.google.com";

    bool TokensChecked() const { return ShowTimeOut > 0; }

    // Reads the optional members "show_time_out", "retry_failed_loads",
    // "expire_loaded_ads", "ad_expiry", "app_open_ad_expiry",
    // "connection_test_host"; a member of the wrong kind throws a type error.
    static MediationSettings Parse(const Stage::Json& node);
};

} // namespace Kivo::Internal
