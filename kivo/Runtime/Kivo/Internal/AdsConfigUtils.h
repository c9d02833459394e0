#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"

#include <string>

namespace Kivo::Internal
{

class AdsConfigUtils
{
public:
    // "ad_mob", "facebook_ads", "iron_source", "unity_ads"; anything else is the null network.
    static AdNetwork ParseNetwork(const std::string& id);
    // "banner", "rect", "app_open", "interstitial", "rewarded_interstitial", "rewarded"; anything else is Null.
    static AdFormat ParseFormat(const std::string& id);
};

} // namespace Kivo::Internal
