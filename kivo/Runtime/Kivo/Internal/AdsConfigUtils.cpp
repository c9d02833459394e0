/*
 * Turns the configuration's text ids into enum values, with Null standing for an unknown id
 * instead of an error.
 */
#include "kivo/Runtime/Kivo/Internal/AdsConfigUtils.h"

namespace Kivo::Internal
{

AdNetwork AdsConfigUtils::ParseNetwork(const std::string& id)
{
    // Matching is exact and case-sensitive: "admob" falls through to Null.
    if (id == "ad_mob") return AdNetwork::AdMob;
    if (id == "facebook_ads") return AdNetwork::FacebookAds;
    if (id == "iron_source") return AdNetwork::IronSource;
    if (id == "unity_ads") return AdNetwork::UnityAds;
    return AdNetwork::Null;
}

AdFormat AdsConfigUtils::ParseFormat(const std::string& id)
{
    if (id == "banner") return AdFormat::Banner;
    // The id is the short form; "rectangle" would give Null.
    if (id == "rect") return AdFormat::Rectangle;
    if (id == "app_open") return AdFormat::AppOpen;
    if (id == "interstitial") return AdFormat::Interstitial;
    if (id == "rewarded_interstitial") return AdFormat::RewardedInterstitial;
    if (id == "rewarded") return AdFormat::Rewarded;
    return AdFormat::Null;
}

} // namespace Kivo::Internal
