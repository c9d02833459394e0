/*
 * Hands the bags' save step to the inventory manager if one is registered, so callers need not
 * check first.
 */
#include "game/Managers/ManagerSaveHooks.h"

#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"

namespace Managers
{

void SaveBagsIfRegistered()
{
    using Engine::Manager::ManagerInventory;
    using Engine::Manager::ServiceLocator;
    if (ServiceLocator::ServiceAvailable<ManagerInventory>()) ServiceLocator::GetService<ManagerInventory>()->Save();
}

} // namespace Managers
