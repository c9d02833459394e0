// The common face of every ad object: whether one is ready, and loading one.
#pragma once

#include "kivo/Runtime/Kivo/AdObserver.h"
#include "kivo/Runtime/Kivo/IObserverManager.h"
#include "platform/stage/tasks/Task.h"

namespace Kivo
{

class IAd : public virtual IObserverManager<AdObserver>
{
public:
    virtual bool IsLoaded() = 0;
    // Completes with true when an ad is ready to show.
    virtual Stage::Task<bool> Load() = 0;
};

} // namespace Kivo
