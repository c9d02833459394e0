// Where the game finds item definitions: the world's catalogue, which the
// world registers in the service registry while it exists (tests register
// their own). With no catalogue registered every look-up yields none.
#pragma once

#include "game/World/ItemVocabulary.h"

namespace World
{

const Voxel::ItemCatalogue* CurrentItemCatalogue();
// The world's definition table; none, silently, when absent.
const ItemDefinition* GetItemDefinition(ItemName name);
// The world's list of all items; none, with the warning "mylog: không tồn tại item " + name, when absent.
const ItemDefinition* GetItemDefinitionFromAllItem(ItemName name);
// The table first, then the list of all items (what the crafting screens show).
const ItemDefinition* FindItemDefinition(ItemName name);

} // namespace World
