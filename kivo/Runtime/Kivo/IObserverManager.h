#pragma once

namespace Kivo
{

template <class Observer> class IObserverManager
{
public:
    virtual ~IObserverManager() = default;
    // Registers the observer and returns its id; ids are never reused.
    virtual int AddObserver(Observer observer) = 0;
    // True when an observer with that id was removed.
    virtual bool RemoveObserver(int id) = 0;
};

} // namespace Kivo
