/*
 * Turns the reward flag of a close report into a show's result: OnClosed(true) gives Completed and
 * OnClosed(false) gives Canceled, while Failed is left to the base class's OnFailedToShow.
 */
#pragma once

#include "kivo/Runtime/Kivo/Internal/UnityFullScreenAd.h"

namespace Kivo::Internal
{

// Completed only when the reward was earned.
class UnityRewardedAd : public UnityFullScreenAd
{
public:
    UnityRewardedAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, std::weak_ptr<UnityAds> plugin,
                    std::string adId)
        : UnityFullScreenAd(std::move(displayer), std::move(plugin), std::move(adId))
    {
    }

protected:
    AdResult CloseResult(bool rewarded) const override { return rewarded ? AdResult::Completed : AdResult::Canceled; }
};

} // namespace Kivo::Internal
