/*
 * Maps each analytics enumeration to the text that is reported for it, through one ToString
 * overload per type. The overloads share no state and return views of string literals, so a caller
 * may keep the result without owning it. A value outside its enumeration gives "unknown" instead
 * of failing.
 */
#include "game/Engine/Managers/AnalyticsNames.h"

namespace Engine::Managers
{

std::string_view ToString(ad_format value)
{
    // The switches have no default label, so a compiler that warns about unhandled enumerators can
    // point at a newly added one. The return after the switch catches a number cast to the
    // enumeration, such as 7 for ad_format.
    switch (value)
    {
    case ad_format::interstitial: return "interstitial";
    case ad_format::rewarded: return "rewarded";
    }
    return "unknown";
}

std::string_view ToString(ad_result value)
{
    switch (value)
    {
    // ManagerAdmob reports this one itself before a show begins; the other results come from its
    // ConvertAdResult once the show has ended.
    case ad_result::ad_start: return "ad_start";
    case ad_result::ad_not_loaded: return "ad_not_loaded";
    case ad_result::ad_no_internet: return "ad_no_internet";
    case ad_result::ad_done: return "ad_done";
    case ad_result::ad_cancel: return "ad_cancel";
    case ad_result::ad_error: return "ad_error";
    case ad_result::ad_not_initialized: return "ad_not_initialized";
    }
    return "unknown";
}

std::string_view ToString(iap_result value)
{
    switch (value)
    {
    case iap_result::iap_buy_done: return "iap_buy_done";
    case iap_result::iap_buy_error: return "iap_buy_error";
    }
    return "unknown";
}

std::string_view ToString(sink_type value)
{
    switch (value)
    {
    case sink_type::sink_money: return "sink_money";
    case sink_type::sink_coins: return "sink_coins";
    case sink_type::sink_free: return "sink_free";
    case sink_type::sink_rewarded_ad: return "sink_rewarded_ad";
    }
    return "unknown";
}

std::string_view ToString(source_type value)
{
    switch (value)
    {
    case source_type::source_coins: return "source_coins";
    case source_type::source_revive: return "source_revive";
    case source_type::source_booster: return "source_booster";
    }
    return "unknown";
}

std::string_view ToString(level_result value)
{
    switch (value)
    {
    case level_result::level_completed: return "level_completed";
    case level_result::level_fail: return "level_fail";
    case level_result::level_start: return "level_start";
    case level_result::level_revive: return "level_revive";
    }
    return "unknown";
}

std::string_view ToString(event_name value)
{
    switch (value)
    {
    case event_name::track_iap: return "track_iap";
    case event_name::track_watch: return "track_watch";
    case event_name::track_play: return "track_play";
    // The spelling matches the enumerator and is the reported name. Correcting it would make later
    // events count under a different name.
    case event_name::track_soft_curency: return "track_soft_curency";
    case event_name::track_booster: return "track_booster";
    case event_name::conversion_complete_rewarded: return "conversion_complete_rewarded";
    case event_name::conversion_complete_interstitial: return "conversion_complete_interstitial";
    // The trailing underscore is part of the returned text, here and in the interstitial name
    // below, and keeps both distinct from the names without "_times_".
    case event_name::conversion_complete_rewarded_times_: return "conversion_complete_rewarded_times_";
    case event_name::conversion_complete_interstitial_times_: return "conversion_complete_interstitial_times_";
    }
    return "unknown";
}

} // namespace Engine::Managers
