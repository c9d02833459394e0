// What the bags do when the voxel world has finished initialising: every
// slot's definition is resolved from its stored name (the bag views then
// redraw), and a new game hands out the starting kit. The world's glue
// subscribes OnWorldInitialized to the world's initialised event, and calls
// OnWorldGone before the world and its item catalogue are destroyed.
#pragma once

#include "game/World/ItemName.h"

#include <array>

namespace World
{

class WorldBagHooks
{
public:
    // Torch, fishing rod, bow, wooden sword and wooden pickaxe, in this order.
    static constexpr std::array<ItemName, 5> StartingKit = {ItemName::torch, ItemName::fishing_rod,
                                                            ItemName::bow, ItemName::wooden_sword,
                                                            ItemName::wooden_pickaxe};

    static void OnWorldInitialized();
    // Before the world and its item catalogue go: the bags, which outlive them, keep their items
    // by name only.
    static void OnWorldGone();
    // On day 1 of a game that is not continued: one of each item of the kit, through the player's bags.
    static void GiveStartingKit();
};

} // namespace World
