// The result codes, formats and networks every ad object of the library speaks in.
// The numbers are part of the contract with games (they store and compare them).
#pragma once

#include <cstdint>

namespace Kivo
{

enum class AdResult : std::int32_t
{
    Failed = 0,
    Canceled = 1,
    Completed = 2,
    NotInitialized = 3,
    NotConfigured = 4,
    Capped = 5,
    NoInternet = 6,
    NotLoaded = 7,
};

enum class AdFormat : std::int32_t
{
    Banner = 0,
    Rectangle = 1,
    AppOpen = 2,
    Interstitial = 3,
    RewardedInterstitial = 4,
    Rewarded = 5,
    Null = 6,
};

enum class AdNetwork : std::int32_t
{
    AdMob = 0,
    FacebookAds = 1,
    IronSource = 2,
    UnityAds = 3,
    Null = 4,
};

} // namespace Kivo
