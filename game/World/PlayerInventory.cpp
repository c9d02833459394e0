/*
 * Adds items to the bags and takes single units off the hot-bar, keeping the player's selection in
 * step. No state is held here: player and bags are looked up again on each call. Additions go
 * through Deliver, while consumption edits the hot-bar directly, then refreshes the shown item and
 * raises UpdateInventory.
 */
#include "game/World/PlayerInventory.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "platform/stage/core/Log.h"

namespace World
{
namespace
{
using Engine::Manager::ManagerInventory;
using Engine::Manager::ServiceLocator;

IPlayer* Player()
{
    return ServiceLocator::ServiceAvailable<IPlayer>() ? ServiceLocator::GetService<IPlayer>() : nullptr;
}

ManagerInventory* Bags()
{
    return ServiceLocator::ServiceAvailable<ManagerInventory>()
               ? ServiceLocator::GetService<ManagerInventory>()
               : nullptr;
}

void RaiseUpdateInventory()
{
    using Engine::Manager::ManagerEvent;
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(
            Engine::Manager::MyEventID::UpdateInventory);
}
} // namespace

// A false result does not mean nothing was stored: any positive remainder from Deliver gives
// false, and the selection step is then skipped too.
bool PlayerInventory::AddInventoryItem(const ItemDefinition* definition, float quantity)
{
    ManagerInventory* bags = Bags();
    if (definition == nullptr) return false;
    if (bags == nullptr || bags->Deliver(definition, quantity) > 0) return false;
    // A negative index means nothing is selected; an existing selection is left alone.
    if (IPlayer* player = Player(); player != nullptr && player->GetSelectedItemIndex() < 0)
    {
        player->SetSelectedItemIndex(0);
        player->ShowSelectedItem();
    }
    return true;
}

// Each entry counts as one unit; a null or undelivered entry does not stop the rest, and the
// results are dropped.
void PlayerInventory::AddInventoryItem(const std::vector<const ItemDefinition*>& definitions)
{
    for (const auto* d : definitions)
        AddInventoryItem(d, 1);
}

// The sound comes before delivery, so it plays even when the bags cannot take everything.
void PlayerInventory::PickUpItem(const ItemDefinition* definition, float quantity)
{
    if (quantity <= 0 || definition == nullptr) return;
    if (IPlayer* player = Player()) player->PlayPickupSound();
    AddInventoryItem(definition, quantity);
}

InventoryItem PlayerInventory::ConsumeItem()
{
    Stage::Log::Info("mylog: reduces one unit from player inventory");
    IPlayer* player = Player();
    ManagerInventory* bags = Bags();
    if (player == nullptr || bags == nullptr || bags->Bag8() == nullptr) return InventoryItem::Null();
    auto& hotbar = *bags->Bag8();
    const int index = player->GetSelectedItemIndex();
    if (hotbar.WrongIndex(index)) return InventoryItem::Null();
    // Copied before the removal, so a stack of 3 is returned as 3 while 2 stay in the slot.
    const InventoryItem before = hotbar.GetInventoryItem(index);
    hotbar.RemoveInventoryItem(index, -1);
    // Deselecting must precede ShowSelectedItem, which would otherwise run with the emptied slot
    // still selected. The -1 also lets the next successful AddInventoryItem select slot 0.
    if (hotbar.GetInventoryItem(index).IsEmpty()) player->SetSelectedItemIndex(-1);
    player->ShowSelectedItem();
    RaiseUpdateInventory();
    return before;
}

// Unlike the overload above, this one consumes without a player; only the selection and display
// steps are skipped.
InventoryItem PlayerInventory::ConsumeItem(const ItemDefinition* definition)
{
    Stage::Log::Info("mylog: reduces one unit from player inventory");
    ManagerInventory* bags = Bags();
    if (definition == nullptr || bags == nullptr || bags->Bag8() == nullptr) return InventoryItem::Null();
    auto& hotbar = *bags->Bag8();
    for (int i = 0; i < hotbar.SlotCount(); ++i)
    {
        InventoryItem* slot = hotbar.GetSlot(i);
        // Matching is by itemName rather than by pointer, so separate definitions sharing a name
        // count as the same item.
        if (slot->item == nullptr || slot->item->itemName != definition->itemName) continue;
        const InventoryItem before = *slot;
        slot->Quantity(-1);
        IPlayer* player = Player();
        if (player != nullptr)
        {
            if (slot->quantity <= 0) player->SetSelectedItemIndex(-1);
            player->ShowSelectedItem();
        }
        // The bag views redraw as after every other change of the hot-bar.
        RaiseUpdateInventory();
        return before;
    }
    return InventoryItem::Null();
}

} // namespace World
