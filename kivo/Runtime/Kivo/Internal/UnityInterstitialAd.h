/*
 * Fixes the close rule for one kind of UnityFullScreenAd: the reward flag is ignored, so
 * OnClosed(false) still gives Completed, while OnFailedToShow bypasses this rule and gives Failed.
 */
#pragma once

#include "kivo/Runtime/Kivo/Internal/UnityFullScreenAd.h"

namespace Kivo::Internal
{

// A close always completes an interstitial.
class UnityInterstitialAd : public UnityFullScreenAd
{
public:
    UnityInterstitialAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, std::weak_ptr<UnityAds> plugin,
                        std::string adId)
        : UnityFullScreenAd(std::move(displayer), std::move(plugin), std::move(adId))
    {
    }

protected:
    AdResult CloseResult(bool) const override { return AdResult::Completed; }
};

} // namespace Kivo::Internal
