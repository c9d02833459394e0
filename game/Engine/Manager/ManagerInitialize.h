// The start-up object of a scene: saves the player's state when the
// application is paused, quit or loses focus. The first scene's one also
// fills the service registry when it is created; loading that scene a second
// time only logs the registry's warning. Later scenes' start-up objects leave
// the registry alone.
#pragma once

#include "platform/stage/Component.h"

#include <functional>

namespace Engine::Manager
{

class ManagerInitialize : public Stage::Component
{
public:
    explicit ManagerInitialize(bool firstScene = true) : _firstScene(firstScene) {}

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

    // Writes the voxel world's save when focus is lost; set by the world while it exists.
    static inline std::function<void()> saveWorld;

private:
    void SaveState();

    bool _firstScene;
};

} // namespace Engine::Manager
