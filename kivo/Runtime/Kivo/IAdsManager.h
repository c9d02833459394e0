/*
 * Hands out ads by role rather than by ad unit id, so the calling code does not name the network
 * behind them.
 */
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IService.h"

#include <memory>

namespace Kivo
{

class IAdsManager : public virtual IService
{
public:
    virtual std::shared_ptr<IBannerAd> RectangleAd() const = 0;
    virtual std::shared_ptr<IFullScreenAd> InterstitialAd() const = 0;
    virtual std::shared_ptr<IFullScreenAd> RewardedAd() const = 0;
};

} // namespace Kivo
