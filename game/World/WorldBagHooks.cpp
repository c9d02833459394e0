/*
 * Does the bag work tied to the start and end of a voxel world. The managers are fetched from the
 * service registry at each call, and a step whose manager is not registered is skipped. On start
 * the inventory goes first, the update event second and the starting kit last.
 */
#include "game/World/WorldBagHooks.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayerInventory.h"

namespace World
{
using Engine::Manager::ServiceLocator;

void WorldBagHooks::OnWorldInitialized()
{
    using Engine::Manager::ManagerEvent;
    using Engine::Manager::ManagerInventory;
    if (ServiceLocator::ServiceAvailable<ManagerInventory>())
        ServiceLocator::GetService<ManagerInventory>()->AfterInitializeEnvironment();
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(
            Engine::Manager::MyEventID::UpdateInventory);
    GiveStartingKit();
}

void WorldBagHooks::OnWorldGone()
{
    using Engine::Manager::ManagerInventory;
    if (ServiceLocator::ServiceAvailable<ManagerInventory>())
        ServiceLocator::GetService<ManagerInventory>()->ForgetDefinitions();
}

void WorldBagHooks::GiveStartingKit()
{
    if (!ServiceLocator::ServiceAvailable<Managers::ManagerData>()) return;
    const auto* data = ServiceLocator::GetService<Managers::ManagerData>();
    // Day 1 of a continued game gives nothing, nor does a new game from day 2 on. Nothing here
    // records that the kit was handed out.
    if (data->day != 1 || data->continueGame) return;
    for (ItemName item : StartingKit)
        PlayerInventory::AddInventoryItem(GetItemDefinitionFromAllItem(item), 1);
}

} // namespace World
