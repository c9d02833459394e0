/*
 * Crafts a result picked from a menu with what the hot-bar and the backpack hold. Preview records
 * the choice with the current game number and lays the recipe out in a working bag. From there
 * either Craft or the station pair ResultOf and ConsumeFor completes it. Both routes recheck the
 * choice through ChoiceStands and remove ingredients through TakeIngredients, which assigns units
 * just as the preview did. Initialize has to run first, since the other methods use the fetched
 * managers unchecked, and PrepareForCraftMenu or SetNear has to report a table or furnace before
 * its recipes pass CanCraft.
 */
#include "game/Engine/Manager/ManagerCraftQuick.h"

#include "game/Engine/Controller/ControllerBlock.h"
#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/core/Log.h"

#include <glm/geometric.hpp>

namespace Engine::Manager
{
namespace
{
using World::ItemName;

std::vector<ItemName> Concat(std::initializer_list<std::vector<ItemName>> parts)
{
    std::vector<ItemName> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

const std::vector<ItemName> kLogs = {ItemName::acacia_log, ItemName::birch_log,  ItemName::dark_log,
                                     ItemName::oak_log,    ItemName::spruce_log, ItemName::jungle_log};
const std::vector<ItemName> kPlanks = {ItemName::acacia_planks, ItemName::birch_planks,
                                       ItemName::dark_planks,   ItemName::jungle_planks,
                                       ItemName::oak_planks,    ItemName::spruce_planks};
// Built from the two lists above, so it must stay below them: objects in one source file are
// initialised in the order they are defined. It holds 6 logs, 6 planks and coal, in that order, so
// coal is used as fuel only after all wood.
const std::vector<ItemName> kFuel = Concat({kLogs, kPlanks, {ItemName::coal}});
const std::vector<ItemName> kStone = {ItemName::stone, ItemName::cobblestone};
// GeneralItemName returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<ItemName> kNone;
} // namespace

ManagerCraftQuick::~ManagerCraftQuick()
{
    // The registry destroys managers in reverse creation order: the bag manager is still there.
    if (_mgInventory != nullptr) _mgInventory->ForgetCraftStation(this);
}

void ManagerCraftQuick::Initialize()
{
    _mgCraft = ServiceLocator::GetService<ManagerCraft>();
    _mgInventory = ServiceLocator::GetService<ManagerInventory>();
    _mgEvent = ServiceLocator::GetService<ManagerEvent>();
    // PrepareForCraftMenu rewrites only the last two entries, so recipes without a station and
    // those of the small grid stay in reach from here on.
    _nearMachines = {{CraftTag::None, true},
                     {CraftTag::Craft4, true},
                     {CraftTag::Craft9, false},
                     {CraftTag::Furnace, false}};
    using Engine::Defines::BagName;
    for (const char* working : {BagName::TmpCraft4, BagName::TmpCraft9, BagName::TmpFurnace})
        _mgInventory->SetCraftStation(working, this);
}

ItemName ManagerCraftQuick::Target() const
{
    // A choice made in game 3 reads as unknown once the game number is 4, without anyone having to
    // reset _target.
    return _targetGame == _mgInventory->GameNumber() ? _target : ItemName::unknown;
}

Inventory* ManagerCraftQuick::TmpInventory() const
{
    return _tmpInventoryId.empty() ? nullptr : _mgInventory->GetInventory(_tmpInventoryId);
}

bool ManagerCraftQuick::ChoiceStands() const
{
    const ItemName target = Target();
    return target != ItemName::unknown && CanCraft(target);
}

const std::vector<ItemName>& ManagerCraftQuick::GeneralItemName(ItemName tag)
{
    switch (tag)
    {
    case ItemName::TagLog:
        return kLogs;
    case ItemName::TagPlanks:
        return kPlanks;
    case ItemName::TagFuel:
        return kFuel;
    case ItemName::TagStone:
        return kStone;
    default:
        return kNone;
    }
}

bool ManagerCraftQuick::IsSpecialItem(ItemName name)
{
    return World::IsTag(name);
}

bool ManagerCraftQuick::IsNear(CraftTag station) const
{
    const auto it = _nearMachines.find(station);
    // A station with no entry in the map counts as out of reach.
    return it != _nearMachines.end() && it->second;
}

void ManagerCraftQuick::PrepareForCraftMenu()
{
    _nearMachines[CraftTag::Craft9] = NearMachine(ItemName::crafting_table);
    _nearMachines[CraftTag::Furnace] = NearMachine(ItemName::furnace);
}

bool ManagerCraftQuick::NearMachine(ItemName machineName) const
{
    if (machineName != ItemName::crafting_table && machineName != ItemName::furnace)
    {
        Stage::Log::Error("my log: " + World::ToString(machineName) + " is not machine");
        return false;
    }
    if (!ServiceLocator::ServiceAvailable<World::IPlayer>() ||
        !ServiceLocator::ServiceAvailable<Engine::Controller::ControllerBlock>())
        return false;
    const glm::vec3 player = ServiceLocator::GetService<World::IPlayer>()->GetPosition();
    // The comparison is strict: a machine at 9.9 units is in reach, one at exactly 10 is not.
    for (const auto& block :
         ServiceLocator::GetService<Engine::Controller::ControllerBlock>()->GetBlocks(machineName))
        if (block && glm::distance(block->GetTransform().Position(), player) < MachineReach) return true;
    return false;
}

const Recipe* ManagerCraftQuick::GetRecipe(ItemName itemName) const
{
    // The first recipe in list order wins, so a later recipe with the same result is not reachable
    // from here.
    for (const auto& recipe : _mgCraft->Recipes().allRecipes)
        if (recipe.result == itemName) return &recipe;
    return nullptr;
}

std::map<ItemName, int> ManagerCraftQuick::MergeResource(const Recipe& recipe)
{
    // Units TagPlanks, TagPlanks, TagLog become TagPlanks 2 and TagLog 1, which lets CanCraft
    // compare whole amounts instead of single units.
    std::map<ItemName, int> counts;
    for (auto unit : recipe.itemNames)
        ++counts[unit];
    return counts;
}

float ManagerCraftQuick::Available(ItemName item) const
{
    auto total = [&](ItemName n)
    {
        float sum = 0;
        if (auto* b = _mgInventory->Bag8()) sum += b->GetTotalQuantity(n);
        if (auto* b = _mgInventory->Bag16()) sum += b->GetTotalQuantity(n);
        return sum;
    };
    if (!IsSpecialItem(item)) return total(item);
    // A tag is worth the sum of its members: 2 oak planks and 3 birch planks give 5 for TagPlanks.
    float sum = 0;
    for (auto member : GeneralItemName(item))
        sum += total(member);
    return sum;
}

bool ManagerCraftQuick::CanCraft(ItemName request) const
{
    const Recipe* recipe = GetRecipe(request);
    if (recipe == nullptr || !IsNear(recipe->craftTag)) return false;
    for (const auto& [unit, count] : MergeResource(*recipe))
        if (Available(unit) < static_cast<float>(count)) return false;
    return true;
}

void ManagerCraftQuick::Preview(ItemName itemName)
{
    _usedRes.clear();
    // An item that cannot be crafted now still gets its preview below, but with an unknown target
    // neither the button nor the result slot yields anything.
    _target = CanCraft(itemName) ? itemName : ItemName::unknown;
    _targetGame = _mgInventory->GameNumber();
    ShowPreview(itemName);
}

ItemName ManagerCraftQuick::GetAvailableItem(ItemName requestItem, const Inventory& bag)
{
    if (!IsSpecialItem(requestItem))
        return bag.GetTotalQuantity(requestItem) > 0 ? requestItem : ItemName::unknown;
    // Family order decides what is spent first, whatever the order of the slots in the bag.
    for (auto member : GeneralItemName(requestItem))
        if (bag.GetTotalQuantity(member) > 0) return member;
    return ItemName::unknown;
}

ItemName ManagerCraftQuick::GetTempItem(ItemName requestItem)
{
    if (!IsSpecialItem(requestItem)) return requestItem;
    const auto& family = GeneralItemName(requestItem);
    // The first member stands for the family when none is carried, so TagLog is shown as
    // acacia_log.
    return family.empty() ? requestItem : family.front();
}

void ManagerCraftQuick::UseResource(ItemName itemName)
{
    _usedRes[itemName] += 1;
}

void ManagerCraftQuick::AssignUnits(const Recipe& recipe, bool fill)
{
    _usedRes.clear();
    // The hot-bar is copied before the backpack is joined to it, because the loop counts this bag
    // down and a mere preview must not cost the player anything. With four TagPlanks units, 1
    // birch and 3 oak planks carried, the units become birch, oak, oak, oak and _usedRes ends as
    // birch 1, oak 3.
    Inventory carried = Inventory::DeepCopy(*_mgInventory->Bag8()) + *_mgInventory->Bag16();
    for (std::size_t i = 0; i < recipe.itemNames.size(); ++i)
    {
        const ItemName unit = recipe.itemNames[i];
        ItemName name = GetAvailableItem(unit, carried);
        // A unit the player lacks still needs a concrete item to show, so recipes out of reach can
        // be previewed too.
        if (name == ItemName::unknown) name = GetTempItem(unit);
        UseResource(name);
        // A unit assigned is no longer available to the next one: units of a family spill over to the
        // next member once the first runs out, so what is taken is what the preview shows.
        for (auto& slot : carried.Items())
            if (slot.itemName == name && slot.quantity > 0)
            {
                slot.quantity -= 1;
                break;
            }
        // The unit's index is also its slot, so the grid fills from slot 0 in recipe order.
        if (Inventory* tmp = fill ? TmpInventory() : nullptr)
            tmp->Add(World::GetItemDefinitionFromAllItem(name), 1, static_cast<int>(i));
    }
}

void ManagerCraftQuick::ShowPreview(ItemName itemName)
{
    const Recipe* recipe = GetRecipe(itemName);
    if (recipe == nullptr) return;
    _previewStation = recipe->craftTag;
    _tmpInventoryId = std::string(Engine::Defines::BagName::Tmp) + ToString(recipe->craftTag);
    Inventory* tmp = TmpInventory();
    if (tmp == nullptr) tmp = _mgInventory->Create(_tmpInventoryId, Inventory::DefaultSlotCount(_tmpInventoryId));
    // Each station's working bag is reused, so the units of an earlier preview have to go before
    // new ones are laid out.
    tmp->DeleteAllItems();
    AssignUnits(*recipe, true);
    tmp->Add(World::GetItemDefinitionFromAllItem(recipe->result), static_cast<float>(recipe->quantity),
             tmp->SlotCount() - 1);
    // Raised last, because listeners run before this call returns and should find the grid and the
    // result complete.
    _mgEvent->DispatcherListener(MyEventID::UpdateInventory);
}

void ManagerCraftQuick::TakeIngredients(const Recipe& recipe)
{
    // The bags may have changed since the preview: take what they hold now, by the same assignment.
    AssignUnits(recipe, false);
    // The negative sign makes ChangeQuantity take: an assignment of birch 1 and oak 3 removes
    // exactly those.
    for (const auto& [item, count] : _usedRes)
        ChangeQuantity(item, -count);
    _usedRes.clear();
    if (Inventory* tmp = TmpInventory()) tmp->DeleteAllItems();
    // Ends the choice, so each further crafting needs a new Preview.
    _target = ItemName::unknown;
}

bool ManagerCraftQuick::Craft()
{
    // This check also guarantees that the recipe looked up next exists, since CanCraft fails
    // without one.
    if (!ChoiceStands()) return false;
    const Recipe* recipe = GetRecipe(_target);
    // The result first: with full bags it is thrown before the ingredients make room.
    ChangeQuantity(recipe->result, static_cast<float>(recipe->quantity));
    TakeIngredients(*recipe);
    _mgEvent->DispatcherListener(MyEventID::UpdateInventory);
    return true;
}

World::InventoryItem ManagerCraftQuick::ResultOf(const Inventory& bag) const
{
    if (bag.Id != _tmpInventoryId || !ChoiceStands()) return World::InventoryItem::Null();
    const Recipe* recipe = GetRecipe(_target);
    const World::ItemDefinition* definition = World::GetItemDefinitionFromAllItem(recipe->result);
    if (definition == nullptr) return World::InventoryItem::Null();
    return World::InventoryItem(definition, World::ItemNameOf(*definition),
                                static_cast<float>(recipe->quantity), static_cast<float>(definition->durability));
}

// Unlike Craft it delivers nothing and raises no event; the crafted item itself comes from
// ResultOf.
void ManagerCraftQuick::ConsumeFor(Inventory& bag)
{
    if (bag.Id != _tmpInventoryId || !ChoiceStands()) return;
    TakeIngredients(*GetRecipe(_target));
}

void ManagerCraftQuick::ChangeQuantity(ItemName itemName, float quantity)
{
    const World::ItemDefinition* definition = World::GetItemDefinitionFromAllItem(itemName);
    if (definition == nullptr) return;
    if (quantity > 0)
    {
        _mgInventory->Deliver(definition, quantity);
        return;
    }
    // The hot-bar pays first and the backpack covers the rest: taking 4 with 3 in the hot-bar
    // leaves -1 for the backpack.
    float left = quantity;
    if (auto* b = _mgInventory->Bag8()) left = b->ChangeItemQuantity(definition, left);
    if (left < 0)
        if (auto* b = _mgInventory->Bag16()) b->ChangeItemQuantity(definition, left);
}

} // namespace Engine::Manager
