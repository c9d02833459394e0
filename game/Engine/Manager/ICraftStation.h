// A crafting station as the bag manager sees it: a bag whose last slot shows
// what the station makes. The crafting grids and the furnace belong to the
// crafting manager, quick crafting's working bags ("Tmp" + station) to the
// quick-crafting manager; each tells the bag manager which bags are its own.
//
// The bag manager never moves an item into a result slot. Taking from one is
// crafting: the bag manager asks the station what it makes now, checks that
// the whole result fits where it goes, has the station consume the
// ingredients of one crafting, and only then puts the result there.
#pragma once

#include "game/World/InventoryItem.h"

namespace Engine::Manager
{

class Inventory;

class ICraftStation
{
public:
    virtual ~ICraftStation() = default;

    // What one crafting at this bag gives now: the result's definition, name and quantity (with the
    // definition's durability); an empty slot when nothing can be crafted here.
    virtual World::InventoryItem ResultOf(const Inventory& bag) const = 0;
    // Consumes the ingredients of one crafting of ResultOf(bag), and clears what the bag showed.
    // Called only right after ResultOf(bag) gave a result.
    virtual void ConsumeFor(Inventory& bag) = 0;
};

} // namespace Engine::Manager
