// The start-up object of the first scene: fills the service registry when it
// is created and saves the player's state when the application is paused,
// quit or loses focus.
#pragma once

#include "platform/stage/scene/Component.h"

#include <functional>

namespace Engine::Manager
{

class ManagerInitialize : public Stage::Component
{
public:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

    // Writes the voxel world's save when focus is lost; set by the world while it exists.
    static inline std::function<void()> saveWorld;

private:
    void SaveState();
};

} // namespace Engine::Manager
