// The observer bookkeeping every ad object is built on: ids count up from 0
// and are never reused; a dispatch reaches the observers in the order they
// were added. Observers are not added or removed from inside a dispatch.
#pragma once

#include "kivo/Runtime/Kivo/IObserverManager.h"

#include <functional>
#include <map>

namespace Kivo
{

template <class Observer> class ObserverManager : public virtual IObserverManager<Observer>
{
public:
    int AddObserver(Observer observer) override
    {
        const int id = _counter;
        _counter = id + 1;
        _observers.emplace(id, std::move(observer));
        return id;
    }

    bool RemoveObserver(int id) override { return _observers.erase(id) > 0; }

    void DispatchEvent(const std::function<void(const Observer&)>& dispatcher) const
    {
        // Ids grow with every add, so the map's order is the order of adding.
        for (const auto& [id, observer] : _observers) dispatcher(observer);
    }

private:
    int _counter = 0;
    std::map<int, Observer> _observers;
};

} // namespace Kivo
