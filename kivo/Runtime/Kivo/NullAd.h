// Ads for formats nobody provides: never loaded, never shown, no events.
#pragma once

#include "kivo/Runtime/Kivo/IAd.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

namespace Kivo
{

class NullAd : public ObserverManager<AdObserver>, public virtual IAd
{
public:
    bool IsLoaded() override { return false; }
    Stage::Task<bool> Load() override { return Stage::Task<bool>::FromResult(false); }
};

} // namespace Kivo
