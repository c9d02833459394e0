#include "game/Engine/Manager/ManagerInitialize.h"

#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/Managers/GameStateHooks.h"
#include "game/Managers/SavePoints.h"
#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/storage/StoredSettings.h"

namespace Engine::Manager
{

void ManagerInitialize::Awake()
{
    if (_firstScene) ServiceLocator::Initialize();
}

void ManagerInitialize::SaveState()
{
    // Before start-up has registered the managers there is nothing to save.
    if (!ServiceLocator::ServiceAvailable<ManagerInventory>() && !ServiceLocator::ServiceAvailable<Managers::ManagerData>())
        return;
    // Bags first, then the player data, which ends by flushing the stored settings: both
    // commit in one transaction, numbered with their save point when save points are kept.
    auto write = [] {
        Managers::SaveBagsIfRegistered();
        if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
            ServiceLocator::GetService<Managers::ManagerData>()->Save();
    };
    if (ServiceLocator::ServiceAvailable<Managers::SavePoints>())
    {
        ServiceLocator::GetService<Managers::SavePoints>()->SaveSettings(write);
        return;
    }
    Stage::SettingsBatch batch(Stage::StoredSettings::Shared());
    write();
}

void ManagerInitialize::SaveEverything()
{
    SaveState();
    if (saveWorld) saveWorld();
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
