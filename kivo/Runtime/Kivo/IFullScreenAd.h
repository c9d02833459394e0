#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/IAd.h"

namespace Kivo
{

class IFullScreenAd : public virtual IAd
{
public:
    // Completes once the ad has been closed or has failed; refusals are results too.
    virtual Stage::Task<AdResult> Show() = 0;
};

} // namespace Kivo
