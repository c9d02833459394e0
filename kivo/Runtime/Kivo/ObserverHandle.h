// A list of undo steps for observers a wrapper registered on other ads;
// Clear() unregisters them all (each once) so a replaced inner ad stops
// reporting to its old wrapper.
#pragma once

#include "kivo/Runtime/Kivo/ScopeGuard.h"

#include <functional>
#include <vector>

namespace Kivo
{

template <class Observer> class ObserverBinder;
template <class Observer> class IObserverManager;

class ObserverHandle
{
public:
    template <class Observer> ObserverBinder<Observer> Bind(IObserverManager<Observer>& manager)
    {
        return ObserverBinder<Observer>(*this, manager);
    }

    void Add(std::function<void()> rollback);
    void Clear();

private:
    std::vector<ScopeGuard> _guards;
};

} // namespace Kivo

#include "kivo/Runtime/Kivo/ObserverBinder.h"
