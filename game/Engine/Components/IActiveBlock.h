// What a block item does when the player uses it: a table or a furnace opens
// its bag screen; a door is marked by one that does nothing.
#pragma once

#include <functional>

namespace Engine::Components
{

class IActiveBlock
{
public:
    virtual ~IActiveBlock() = default;
    // The block is used; deactivated is the caller's own notice (the blocks of the game ignore it).
    virtual void OnActive(std::function<void()> deactivated) = 0;
    virtual void OnDeactivate() = 0;
};

} // namespace Engine::Components
