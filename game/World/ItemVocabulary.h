// The game's typed view of the world's item definitions, and the vocabulary
// the world's catalogue reads content names with. The voxel layer keeps the
// numbered fields as plain numbers; the game reads them only through these.
#pragma once

#include "game/Engine/Manager/Data/CraftTag.h"
#include "game/World/ItemCategory.h"
#include "game/World/ItemName.h"
#include "game/World/ItemType.h"
#include "game/World/PickingMode.h"
#include "platform/voxel/ItemCatalogue.h"
#include "platform/voxel/ItemDefinition.h"

namespace World
{

using ItemDefinition = Voxel::ItemDefinition;

inline ItemName ItemNameOf(const ItemDefinition& d)
{
    return static_cast<ItemName>(d.itemName);
}
inline ItemType ItemTypeOf(const ItemDefinition& d)
{
    return static_cast<ItemType>(d.itemType);
}
inline ItemCategory CategoryOf(const ItemDefinition& d)
{
    return static_cast<ItemCategory>(d.category);
}
inline Engine::Manager::CraftTag CraftTagOf(const ItemDefinition& d)
{
    return static_cast<Engine::Manager::CraftTag>(d.craftTag);
}
inline PickingMode PickModeOf(const ItemDefinition& d)
{
    return static_cast<PickingMode>(d.pickMode);
}

// The names of ItemName, ItemType, CraftTag, ItemCategory and PickingMode for the catalogue.
Voxel::ItemCatalogue::Vocabulary MakeItemVocabulary();

} // namespace World
