// The player's bag operations, used by eating, building, fishing, feeding
// and picking up: the player's items are the hot-bar's slots; what does not
// fit the hot-bar goes to the backpack, and what fits neither is thrown in
// front of the player (the bag manager's Deliver, which crafting uses too).
// The player (IPlayer) and the bag manager are taken from the service
// registry; without a player nothing is thrown or selected.
#pragma once

#include "game/World/InventoryItem.h"

#include <vector>

namespace World
{

class PlayerInventory
{
public:
    // False for no definition, or when part of the amount had to be thrown (or, with no player, dropped).
    static bool AddInventoryItem(const ItemDefinition* definition, float quantity);
    static void AddInventoryItem(const std::vector<const ItemDefinition*>& definitions);
    // The pick-up sound, then AddInventoryItem.
    static void PickUpItem(const ItemDefinition* definition, float quantity);
    // One unit of the selected hot-bar item; returns the slot as it was, or the null slot.
    static InventoryItem ConsumeItem();
    // One unit of the first hot-bar slot holding that item; returns the slot as it was, or the null slot.
    static InventoryItem ConsumeItem(const ItemDefinition* definition);
};

} // namespace World
