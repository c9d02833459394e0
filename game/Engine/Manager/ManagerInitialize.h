// The start-up object of a scene: saves the player's state when the
// application is paused, quit or loses focus. The first scene's one also
// fills the service registry when it is created; loading that scene a second
// time only logs the registry's warning. Later scenes' start-up objects leave
// the registry alone.
#pragma once

#include "platform/stage/scene/Component.h"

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

    // The pause and quit save: the bags, then the player data.
    static void SaveState();
    // What going to the background saves: the bags and the player data, then the world when
    // one exists, in one save point. A purchase the store is about to forget is saved so.
    static void SaveEverything();

private:
    bool _firstScene;
};

} // namespace Engine::Manager
