// The game-wide hub of argument-less notifications. Listeners run on the
// raising thread, in the order they were added, before the raise returns.
#pragma once

#include "game/Engine/Manager/IManager.h"
#include "game/Engine/Manager/MyEventID.h"
#include "platform/stage/core/Delegate.h"

#include <map>
#include <vector>

namespace Engine::Manager
{

class ManagerEvent : public IManager
{
public:
    using Listener = Stage::Delegate<void()>;

    void Initialize() override {}

    // Appends listener (the same listener added twice runs twice).
    void AddListener(MyEventID id, Listener listener);
    // Removes every listener equal to listener (same target, same operation).
    void RemoveListener(MyEventID id, const Listener& listener);
    void DispatcherListener(MyEventID id);

    std::size_t ListenerCount(MyEventID id) const;

private:
    std::map<MyEventID, std::vector<Listener>> _events;
};

} // namespace Engine::Manager
