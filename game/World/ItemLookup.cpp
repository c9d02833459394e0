/*
 * Resolves item names through the catalogue registered at the moment of the call; nothing is
 * cached here, so each look-up follows the registry.
 */
#include "game/World/ItemLookup.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/core/Log.h"

namespace World
{
using Engine::Manager::ServiceLocator;

const Voxel::ItemCatalogue* CurrentItemCatalogue()
{
    if (!ServiceLocator::ServiceAvailable<Voxel::ItemCatalogue>()) return nullptr;
    return ServiceLocator::GetService<Voxel::ItemCatalogue>();
}

const ItemDefinition* GetItemDefinition(ItemName name)
{
    const auto* catalogue = CurrentItemCatalogue();
    return catalogue ? catalogue->GetItemDefinition(static_cast<std::int32_t>(name)) : nullptr;
}

const ItemDefinition* GetItemDefinitionFromAllItem(ItemName name)
{
    if (const auto* catalogue = CurrentItemCatalogue())
        return catalogue->GetItemDefinitionFromAllItem(static_cast<std::int32_t>(name));
    Stage::Log::Warning("mylog: không tồn tại item " + ToString(name));
    return nullptr;
}

const ItemDefinition* FindItemDefinition(ItemName name)
{
    // The quiet table look-up goes first, so an absent catalogue is warned about once, by the
    // second look-up.
    if (const auto* d = GetItemDefinition(name)) return d;
    return GetItemDefinitionFromAllItem(name);
}

} // namespace World
