// The game's analytics vocabulary: the enumerations whose names are sent to
// analytics as text, exactly as spelled (where an ad or event comes from, the
// ad format and its result, purchase results, coin sinks and sources, play
// results, and the event names).
#pragma once

#include "game/Engine/Defines/AdCategory.h"

#include <string_view>

namespace Engine::Managers
{

using category = Engine::Defines::category;
using Engine::Defines::ToString;

enum class ad_format : int
{
    interstitial = 0,
    rewarded = 1,
};

enum class ad_result : int
{
    ad_start = 0,
    ad_not_loaded = 1,
    ad_no_internet = 2,
    ad_done = 3,
    ad_cancel = 4,
    ad_error = 5,
    ad_not_initialized = 6,
};

enum class iap_result : int
{
    iap_buy_done = 0,
    iap_buy_error = 1,
};

enum class sink_type : int
{
    sink_money = 0,
    sink_coins = 1,
    sink_free = 2,
    sink_rewarded_ad = 3,
};

enum class source_type : int
{
    source_coins = 0,
    source_revive = 1,
    source_booster = 2,
};

enum class level_result : int
{
    level_completed = 0,
    level_fail = 1,
    level_start = 2,
    level_revive = 3,
};

enum class event_name : int
{
    track_iap = 0,
    track_watch = 1,
    track_play = 2,
    track_soft_curency = 3,
    track_booster = 4,
    conversion_complete_rewarded = 5,
    conversion_complete_interstitial = 6,
    conversion_complete_rewarded_times_ = 7,
    conversion_complete_interstitial_times_ = 8,
};

std::string_view ToString(ad_format value);
std::string_view ToString(ad_result value);
std::string_view ToString(iap_result value);
std::string_view ToString(sink_type value);
std::string_view ToString(source_type value);
std::string_view ToString(level_result value);
std::string_view ToString(event_name value);

} // namespace Engine::Managers
