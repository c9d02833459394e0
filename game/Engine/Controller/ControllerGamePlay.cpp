/*
 * Listens for the durability event from Start until OnDestroy and wears down the item in the
 * selected hot-bar slot on each one. When the item is used up, the slot is emptied, the selection
 * dropped and the inventory event raised, in that order, so that listeners find the final state.
 */
#include "game/Engine/Controller/ControllerGamePlay.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"

namespace Engine::Controller
{
using Manager::ManagerEvent;
using Manager::MyEventID;
using Manager::ServiceLocator;

namespace
{
template <class T> T* Find() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }
} // namespace

void ControllerGamePlay::Start()
{
    if (auto* events = Find<ManagerEvent>())
    {
        events->AddListener(MyEventID::ReduceDurability,
                            ManagerEvent::Listener::Member<&ControllerGamePlay::ReduceDurability>(this));
        // Remembers that the listener was really added, so OnDestroy removes only a registration
        // that took place.
        _listening = true;
    }
}

void ControllerGamePlay::OnDestroy()
{
    if (auto* events = Find<ManagerEvent>(); events && _listening)
        events->RemoveListener(MyEventID::ReduceDurability,
                               ManagerEvent::Listener::Member<&ControllerGamePlay::ReduceDurability>(this));
    _listening = false;
}

void ControllerGamePlay::ReduceDurability()
{
    // The bags and the player are looked up at each call: a new game replaces the bags.
    auto* bags = Find<Manager::ManagerInventory>();
    auto* player = Find<World::IPlayer>();
    if (bags == nullptr || player == nullptr || bags->Bag8() == nullptr) return;
    World::InventoryItem* slot = bags->Bag8()->GetSlot(player->GetSelectedItemIndex());
    if (slot == nullptr || slot->IsEmpty()) return;
    slot->durability -= 1;
    // From 2 the slot keeps 1 and the work ends here; from 1 or less the item is used up and the
    // slot is cleared.
    if (slot->durability > 0) return;
    slot->Clear();
    player->SetSelectedItemIndex(-1);
    if (auto* events = Find<ManagerEvent>()) events->DispatcherListener(MyEventID::UpdateInventory);
}

} // namespace Engine::Controller
