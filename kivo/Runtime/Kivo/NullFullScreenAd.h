/*
 * A show ends at once as Failed, the one result that makes MultiFullScreenAd go on to its next
 * item.
 */
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/NullAd.h"

namespace Kivo
{

class NullFullScreenAd : public NullAd, public IFullScreenAd
{
public:
    Stage::Task<AdResult> Show() override { return Stage::Task<AdResult>::FromResult(AdResult::Failed); }
};

} // namespace Kivo
