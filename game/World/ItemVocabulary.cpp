/*
 * Copies the game's name tables into the text-to-number tables with which the catalogue reads
 * content names.
 */
#include "game/World/ItemVocabulary.h"

namespace World
{
namespace
{
// Works for any range of pairs of a text and an enumerator, so the span and the arrays share it.
template <class Names> Voxel::ItemCatalogue::NameTable Table(const Names& names)
{
    Voxel::ItemCatalogue::NameTable table;
    for (const auto& [name, value] : names)
        table.emplace(std::string(name), static_cast<std::int32_t>(value));
    return table;
}
} // namespace

Voxel::ItemCatalogue::Vocabulary MakeItemVocabulary()
{
    Voxel::ItemCatalogue::Vocabulary v;
    v.itemName = Table(ItemNames());
    v.itemType = Table(ItemTypeNames);
    v.craftTag = Table(Engine::Manager::CraftTagNames);
    v.category = Table(ItemCategoryNames);
    v.pickMode = Table(PickingModeNames);
    return v;
}

} // namespace World
