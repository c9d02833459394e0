// Registers observers on one manager and records how to remove them in a handle.
#pragma once

#include "kivo/Runtime/Kivo/IObserverManager.h"

namespace Kivo
{

class ObserverHandle;

template <class Observer> class ObserverBinder
{
public:
    ObserverBinder(ObserverHandle& handle, IObserverManager<Observer>& manager)
        : _handle(&handle), _manager(&manager)
    {
    }

    ObserverBinder& AddObserver(Observer observer);

private:
    ObserverHandle* _handle;
    IObserverManager<Observer>* _manager;
};

} // namespace Kivo

#include "kivo/Runtime/Kivo/ObserverHandle.h"

namespace Kivo
{

template <class Observer> ObserverBinder<Observer>& ObserverBinder<Observer>::AddObserver(Observer observer)
{
    const int id = _manager->AddObserver(std::move(observer));
    auto* manager = _manager;
    _handle->Add([manager, id] { manager->RemoveObserver(id); });
    return *this;
}

} // namespace Kivo
