// The start-up object of a scene: saves the player's state when the
// application is paused, quit or loses focus. The first scene's one also
// fills the service registry when it is created; loading that scene a second
// time only logs the registry's warning. Later scenes' start-up objects leave
// the registry alone. On focus loss it also writes the voxel world's save, through
// what the game shell hands it.
#pragma once

#include "platform/stage/scene/Component.h"

#include <functional>
#include <utility>

namespace Engine::Manager
{

class ManagerInitialize : public Stage::Component
{
public:
    // saveWorld writes the voxel world's save when focus is lost (it does nothing while
    // there is no world); empty: the scene has no world to save.
    explicit ManagerInitialize(bool firstScene = true, std::function<void()> saveWorld = {})
        : _firstScene(firstScene), _saveWorld(std::move(saveWorld))
    {
    }

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

private:
    void SaveState();

    bool _firstScene;
    std::function<void()> _saveWorld;
};

} // namespace Engine::Manager
