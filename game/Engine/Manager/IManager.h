#pragma once

namespace Engine::Manager
{

// A game-wide service created once at start-up and kept by the registry for the whole process.
class IManager
{
public:
    virtual ~IManager() = default;
    virtual void Initialize() = 0;
};

} // namespace Engine::Manager
