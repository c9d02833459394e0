/*
 * Keeps a list of listeners per event id and calls them synchronously when that event is raised.
 */
#include "game/Engine/Manager/ManagerEvent.h"

#include <algorithm>

namespace Engine::Manager
{

void ManagerEvent::AddListener(MyEventID id, Listener listener) { _events[id].push_back(std::move(listener)); }

void ManagerEvent::RemoveListener(MyEventID id, const Listener& listener)
{
    auto it = _events.find(id);
    if (it == _events.end()) return;
    auto& list = it->second;
    // The remaining listeners keep their relative order, and with it their calling order.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void ManagerEvent::DispatcherListener(MyEventID id)
{
    // Looked up with find, since indexing the map would add an empty list for an event nobody
    // listens to.
    auto it = _events.find(id);
    if (it == _events.end()) return;
    // A snapshot: listeners may subscribe or unsubscribe while the event runs.
    const auto listeners = it->second;
    for (const auto& l : listeners) l();
}

std::size_t ManagerEvent::ListenerCount(MyEventID id) const
{
    auto it = _events.find(id);
    return it == _events.end() ? 0 : it->second.size();
}

} // namespace Engine::Manager
