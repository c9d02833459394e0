/*
 * Maps ad enums to the lower-case texts that analytics events carry, and puts the library's prefix
 * before event names.
 */
#include "kivo/Runtime/Kivo/AnalyticsUtils.h"

namespace Kivo
{

std::string AnalyticsUtils::MakeLibraryEvent(const std::string& name) { return "kivo_" + name; }

std::string AnalyticsUtils::ParseAdFormat(AdFormat format)
{
    switch (format)
    {
    case AdFormat::AppOpen: return "app_open";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
    case AdFormat::Rewarded: return "rewarded";
    // Banner, Rectangle and Null all end here, so a banner format is reported as "null".
    default: return "null";
    }
}

std::string AnalyticsUtils::ParseAdResult(AdResult result)
{
    switch (result)
    {
    case AdResult::Failed: return "failed";
    case AdResult::Canceled: return "canceled";
    case AdResult::Completed: return "completed";
    case AdResult::NotInitialized: return "not_initialized";
    case AdResult::NotConfigured: return "not_configured";
    case AdResult::Capped: return "capped";
    case AdResult::NoInternet: return "no_internet";
    case AdResult::NotLoaded: return "not_loaded";
    }
    // Reached only by a number outside the enum. Without a default label the compiler can warn
    // when a new result has no text.
    return "null";
}

} // namespace Kivo
