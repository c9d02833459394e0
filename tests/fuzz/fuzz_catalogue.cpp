// Any text as the item catalogue or as the recipe list (the first byte
// chooses). The catalogue loads what it can and stays consistent; the recipe
// list is refused or read, and what is read writes back to text that reads
// as the same list; matching a grid against it never misbehaves.
#include "game/Engine/Manager/Data/AllRecipe.h"
#include "game/Engine/Manager/ManagerCraft.h"
#include "game/World/ItemVocabulary.h"
#include "platform/stage/core/Log.h"
#include "platform/voxel/ItemCatalogue.h"

#include <cstdint>
#include <string_view>

namespace
{
void Catalogue(std::string_view text)
{
    static Voxel::ItemCatalogue* catalogue = [] {
        auto* c = new Voxel::ItemCatalogue();
        c->SetVocabulary(World::MakeItemVocabulary());
        return c;
    }();
    const bool loaded = catalogue->LoadText(text, "fuzz catalogue");
    if (!loaded && catalogue->Count() != 0) __builtin_trap();
    for (const auto* d : catalogue->AllItems())
    {
        if (catalogue->GetItemDefinition(d->itemName) != d) __builtin_trap();
        (void)catalogue->NameOf(d->itemName);
        (void)catalogue->GetItemsByType(d->itemType, d->craftTag);
    }
    (void)catalogue->FindItemName(text.substr(0, 16));
    catalogue->ResolveVoxelTypes([](std::string_view) { return nullptr; });
}

void Recipes(std::string_view text)
{
    using Engine::Manager::AllRecipe;
    using Engine::Manager::ManagerCraft;
    const auto list = AllRecipe::FromText(text, "fuzz recipes");
    if (!list) return;
    const auto back = AllRecipe::FromText(list->ToText(), "written recipes");
    if (!back || back->allRecipes.size() != list->allRecipes.size()) __builtin_trap();
    for (std::size_t i = 0; i < list->allRecipes.size(); ++i)
    {
        const auto& a = list->allRecipes[i];
        const auto& b = back->allRecipes[i];
        if (a.craftTag != b.craftTag || a.quantity != b.quantity || a.result != b.result ||
            a.itemNames != b.itemNames)
            __builtin_trap();
        (void)ManagerCraft::GetScore(a);
        (void)ManagerCraft::GetTagList(a.itemNames, i % 2 == 0);
        (void)ManagerCraft::CarefullyCheck(a.itemNames, b.itemNames);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        Stage::Log::SetEchoOff();
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        Recipes(text);
    else
        Catalogue(text);
    Stage::Log::Clear();
    return 0;
}
