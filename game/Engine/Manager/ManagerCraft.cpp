/*
 * Matches the contents of a crafting bag against the loaded recipes and hands out the result.
 * Matching goes through Craft, which drops the bag's last slot, the one that shows the result, and
 * compares the rest first by exact name and then by family tag. ShowPreview only fills that last
 * slot, OnButtonCraftPressed empties the bag and delivers, and ResultOf followed by ConsumeFor
 * serves the bag manager, which places the result itself.
 */
#include "game/Engine/Manager/ManagerCraft.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

#include <algorithm>
#include <set>

namespace Engine::Manager
{
namespace
{
using World::InventoryItem;
using World::ItemName;

constexpr const char* kRecipeResource = "Data/RecipeData";

int Number(ItemName n)
{
    return static_cast<int>(n);
}

void LogCraft(const Recipe& recipe)
{
    Stage::Log::Info("mylog craft: item = " + World::ToString(recipe.result) +
                     "      so luong: " + std::to_string(recipe.quantity));
}
} // namespace

ManagerCraft::~ManagerCraft()
{
    // The registry destroys managers in reverse creation order: the bag manager is still there.
    if (_mgInventory != nullptr) _mgInventory->ForgetCraftStation(this);
}

void ManagerCraft::Initialize()
{
    LoadRecipe();
    if (!ServiceLocator::ServiceAvailable<ManagerInventory>()) return;
    _mgInventory = ServiceLocator::GetService<ManagerInventory>();
    using Engine::Defines::BagName;
    for (const char* grid : {BagName::Craft4, BagName::Craft9, BagName::Furnace})
        _mgInventory->SetCraftStation(grid, this);
}

void ManagerCraft::LoadRecipe()
{
    _allRecipe = AllRecipe();
    const auto text = Stage::Resources::LoadText(kRecipeResource);
    if (!text)
    {
        Stage::Log::Error(std::string("recipes: ") + kRecipeResource + " not found; nothing can be crafted");
        return;
    }
    if (auto list = AllRecipe::FromText(*text, kRecipeResource)) _allRecipe = std::move(*list);
}

const Recipe* ManagerCraft::Craft(const std::vector<InventoryItem>& inventoryItems,
                                  const std::string& bagName) const
{
    const auto resources = GetResource(inventoryItems);
    const CraftTag station = GetCraftTag(bagName);
    const auto names = GetSimpleResource(resources);
    if (const Recipe* recipe = CheckAndGetRecipe(names, station)) return recipe;
    // The second try turns every ingredient that has a family into its tag, so a recipe must use
    // tags for all such ingredients or for none: one naming oak_planks beside TagStone matches in
    // neither try. The pointer returned leads into _allRecipe and lasts until LoadRecipe runs
    // again.
    return CheckAndGetRecipe(GetTagList(names, station == CraftTag::Furnace), station);
}

std::vector<InventoryItem> ManagerCraft::GetResource(const std::vector<InventoryItem>& input)
{
    // Stepping back from end() is undefined for an empty list. A bag of 5 slots leaves 4
    // ingredients.
    if (input.empty()) return {};
    return std::vector<InventoryItem>(input.begin(), input.end() - 1);
}

CraftTag ManagerCraft::GetCraftTag(const std::string& bagName)
{
    // Ids are compared exactly, case included, and any other id is taken as Craft4.
    if (bagName == "Furnace") return CraftTag::Furnace;
    if (bagName == "craft9") return CraftTag::Craft9;
    return CraftTag::Craft4;
}

std::vector<ItemName> ManagerCraft::GetSimpleResource(const std::vector<InventoryItem>& inventoryItems)
{
    std::vector<ItemName> names;
    // A filled slot counts as one unit whatever its quantity, so a recipe with three units needs
    // three slots.
    for (const auto& slot : inventoryItems)
        if (slot.quantity > 0) names.push_back(slot.itemName);
    return names;
}

const Recipe* ManagerCraft::CheckAndGetRecipe(const std::vector<ItemName>& items, CraftTag craftTag) const
{
    // The sum of item numbers is a quick filter that ignores order; size and names are compared
    // only when it agrees. The first match wins, so the order of the recipes matters.
    const int score = GetScore(items);
    for (const auto& recipe : _allRecipe.allRecipes)
        if (CanCraft(recipe, craftTag) && GetScore(recipe) == score &&
            recipe.itemNames.size() == items.size() && CarefullyCheck(items, recipe.itemNames))
            return &recipe;
    return nullptr;
}

bool ManagerCraft::CanCraft(const Recipe& recipe, CraftTag craftTag)
{
    switch (craftTag)
    {
    case CraftTag::Craft4:
        return recipe.craftTag == CraftTag::Craft4;
    case CraftTag::Furnace:
        return recipe.craftTag == CraftTag::Furnace;
    // Craft9 is not filtered by station, so the recipes of Craft4 match there too.
    default:
        return true;
    }
}

int ManagerCraft::GetScore(const std::vector<ItemName>& items)
{
    int score = 0;
    for (auto n : items)
        score += Number(n);
    return score;
}

bool ManagerCraft::CarefullyCheck(const std::vector<ItemName>& items1, const std::vector<ItemName>& items2)
{
    // Tests presence only, not how often a name occurs: numbers {5, 5} pass against {5, 9} and are
    // refused by the caller's sum, 10 against 14.
    const std::set<ItemName> present(items2.begin(), items2.end());
    return std::all_of(items1.begin(), items1.end(), [&](ItemName n) { return present.contains(n); });
}

std::vector<ItemName> ManagerCraft::GetTagList(const std::vector<ItemName>& items, bool furnace)
{
    std::vector<ItemName> tags;
    tags.reserve(items.size());
    for (auto n : items)
        tags.push_back(GetTagItemName(n, furnace));
    return tags;
}

ItemName ManagerCraft::GetTagItemName(ItemName itemName, bool furnace)
{
    // Stone is tested before the station, so it becomes TagStone in the furnace as well. An
    // oak_log becomes TagFuel there and TagLog elsewhere, while coal outside the furnace keeps its
    // name.
    if (IsStone(itemName)) return ItemName::TagStone;
    if (furnace) return IsFuel(itemName) ? ItemName::TagFuel : itemName;
    if (IsPlank(itemName)) return ItemName::TagPlanks;
    if (IsLog(itemName)) return ItemName::TagLog;
    return itemName;
}

bool ManagerCraft::IsStone(ItemName name)
{
    return name == ItemName::cobblestone || name == ItemName::stone;
}

bool ManagerCraft::IsLog(ItemName name)
{
    switch (name)
    {
    case ItemName::oak_log:
    case ItemName::spruce_log:
    case ItemName::birch_log:
    case ItemName::jungle_log:
    case ItemName::acacia_log:
    case ItemName::dark_log:
        return true;
    default:
        return false;
    }
}

bool ManagerCraft::IsPlank(ItemName name)
{
    // Relies on the plank numbers being consecutive: an item numbered between these two counts as
    // a plank.
    return Number(name) >= Number(ItemName::oak_planks) && Number(name) <= Number(ItemName::dark_planks);
}

bool ManagerCraft::IsFuel(ItemName name)
{
    return IsLog(name) || IsPlank(name) || name == ItemName::coal;
}

bool ManagerCraft::ShowPreview(Inventory& bag) const
{
    const int result = bag.SlotCount() - 1;
    if (result < 0) return false;
    // Cleared first, so the early returns below leave no stale result showing.
    bag.RemoveInventoryItem(result);
    if (bag.IsEmpty()) return false;
    const Recipe* recipe = Craft(bag.Items(), bag.Id);
    if (recipe == nullptr) return false;
    const World::ItemDefinition* definition = World::FindItemDefinition(recipe->result);
    if (definition == nullptr) return false;
    bag.ChangeItemQuantity(definition, static_cast<float>(recipe->quantity), result);
    return true;
}

bool ManagerCraft::OnButtonCraftPressed(Inventory& bag) const
{
    if (_mgInventory != nullptr) _mgInventory->CancelSwapItem();
    if (bag.IsEmpty())
    {
        Stage::Log::Info("mylog craft: nguyên liệu không có.");
        return false;
    }
    const Recipe* recipe = Craft(bag.Items(), bag.Id);
    if (recipe == nullptr)
    {
        Stage::Log::Info("mylog craft: không chế tác được.");
        return false;
    }
    LogCraft(*recipe);
    // Without the result's definition, or a bag manager to hand it to the player, there is nothing to
    // hand out: the grid keeps its units.
    const World::ItemDefinition* definition = World::GetItemDefinitionFromAllItem(recipe->result);
    if (definition == nullptr || _mgInventory == nullptr) return false;
    // The recipe stays valid, since it points into _allRecipe and not into the bag.
    bag.DeleteAllItems();
    _mgInventory->Deliver(definition, static_cast<float>(recipe->quantity));
    // Raised after both changes, so listeners find the grid emptied and the result delivered.
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(MyEventID::UpdateInventory);
    return true;
}

InventoryItem ManagerCraft::ResultOf(const Inventory& bag) const
{
    const Recipe* recipe = bag.IsEmpty() ? nullptr : Craft(bag.Items(), bag.Id);
    const World::ItemDefinition* definition =
        recipe == nullptr ? nullptr : World::GetItemDefinitionFromAllItem(recipe->result);
    if (definition == nullptr) return InventoryItem::Null();
    return InventoryItem(definition, World::ItemNameOf(*definition), static_cast<float>(recipe->quantity),
                         static_cast<float>(definition->durability));
}

void ManagerCraft::ConsumeFor(Inventory& bag)
{
    // Looked up only for the log, and before the delete, which removes the ingredients it is
    // matched from.
    if (const Recipe* recipe = Craft(bag.Items(), bag.Id)) LogCraft(*recipe);
    bag.DeleteAllItems();
}

} // namespace Engine::Manager
