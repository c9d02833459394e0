#include "game/Engine/Manager/ManagerInitialize.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Managers/GameStateHooks.h"

namespace Engine::Manager
{

void ManagerInitialize::Awake()
{
    if (_firstScene) ServiceLocator::Initialize();
}

void ManagerInitialize::SaveState()
{
    // Bags first, then the player data, which ends by flushing the stored settings.
    Managers::SaveBagsIfRegistered();
    if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
        ServiceLocator::GetService<Managers::ManagerData>()->Save();
}

void ManagerInitialize::OnApplicationPause(bool paused)
{
    if (paused) SaveState();
}

void ManagerInitialize::OnApplicationQuit() { SaveState(); }

void ManagerInitialize::OnApplicationFocus(bool focused)
{
    if (!focused && saveWorld) saveWorld();
}

} // namespace Engine::Manager
