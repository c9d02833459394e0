// Event forwarding used by every wrapper ad: an observer on the inner ad
// that re-dispatches each event to the wrapper's own observers.
#pragma once

#include "kivo/Runtime/Kivo/AdObserver.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

namespace Kivo::Internal
{

inline AdObserver ForwardTo(ObserverManager<AdObserver>& wrapper)
{
    auto* target = &wrapper;
    AdObserver observer;
    observer.OnLoaded = [target] {
        target->DispatchEvent([](const AdObserver& o) {
            if (o.OnLoaded) o.OnLoaded();
        });
    };
    observer.OnLoadResult = [target](const AdLoadResult& result) {
        target->DispatchEvent([&](const AdObserver& o) {
            if (o.OnLoadResult) o.OnLoadResult(result);
        });
    };
    observer.OnClicked = [target] {
        target->DispatchEvent([](const AdObserver& o) {
            if (o.OnClicked) o.OnClicked();
        });
    };
    return observer;
}

} // namespace Kivo::Internal
