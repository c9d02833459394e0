// Bags and crafting: pick-ups, the two-step move between slots, the craft
// buttons of the crafting grids and the quick-craft menu.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "game/World/PlayerInventory.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Voxmire
{
namespace
{
using namespace Engine::Manager;

ManagerInventory& Bags() { return *ServiceLocator::GetService<ManagerInventory>(); }

// Turns an unknown name into a CommandError, so callers can use the reference without a null
// check.
Inventory& Bag(const std::string& name)
{
    auto* bag = Bags().GetInventory(name);
    if (bag == nullptr) throw CommandError("no bag \"" + name + "\"");
    return *bag;
}

Stage::Json Slots(const Inventory& bag)
{
    Stage::Json slots = Stage::Json::array();
    for (const auto& slot : bag.Items())
        slots.push_back({{"itemName", World::ToString(slot.itemName)}, {"quantity", slot.quantity},
                         {"durability", slot.durability}});
    return slots;
}

Stage::Json Give(Sim&, const Fields& in)
{
    const auto item = in.Item("item");
    const auto count = in.Whole("count", 1, 100000, 1);
    // Looked up before the pick-up, so an unknown item ends the command with the bags untouched.
    const auto* definition = World::GetItemDefinitionFromAllItem(item);
    if (definition == nullptr) throw CommandError("the world does not know item " + World::ToString(item));
    // Counts up to 100000 stay exact as a float, which holds whole numbers exactly up to
    // 16,777,216.
    World::PlayerInventory::PickUpItem(definition, static_cast<float>(count));
    return Ok();
}

Stage::Json Tap(Sim&, const Fields& in)
{
    const std::string bagName = in.String("bag");
    auto& bag = Bag(bagName);
    // The range is wider than the slots 0 to SlotCount() - 1; WrongIndex then decides which
    // indices the bag takes.
    const int index = static_cast<int>(in.Whole("slot", -1, bag.SlotCount()));
    if (bag.WrongIndex(index)) throw CommandError("no slot " + std::to_string(index) + " in " + bagName);
    auto& bags = Bags();
    bags.SelectSlot(bagName, index);
    // Comes after SelectSlot, so the preview is worked out from the grid as this tap left it.
    if (ManagerInventory::IsCraftBag(bagName)) ServiceLocator::GetService<ManagerCraft>()->ShowPreview(bag);
    Stage::Json result = Ok();
    // Read after the selection too: it tells the script whether a move is pending once this tap is
    // done.
    result["swapping"] = bags.HaveItemSwapping();
    return result;
}

Stage::Json Craft(Sim&, const Fields& in)
{
    const std::string bagName = in.String("bag");
    // Looked up without Bag(), so that a missing bag and one that is no crafting grid give the
    // same error.
    auto* bag = Bags().GetInventory(bagName);
    if (bag == nullptr || !ManagerInventory::IsCraftBag(bagName))
        throw CommandError("no crafting grid \"" + bagName + "\"");
    Stage::Json result = Ok();
    result["crafted"] = ServiceLocator::GetService<ManagerCraft>()->OnButtonCraftPressed(*bag);
    return result;
}

Stage::Json QuickPreview(Sim&, const Fields& in)
{
    const auto item = in.Item("item");
    auto* quick = ServiceLocator::GetService<ManagerCraftQuick>();
    // The menu is prepared before the item is previewed; target and grid are then read back from
    // the manager, not echoed from the request.
    quick->PrepareForCraftMenu();
    quick->Preview(item);
    Stage::Json result = Ok();
    result["target"] = World::ToString(quick->Target());
    result["canCraft"] = quick->CanCraft(item);
    // Without a temporary inventory the answer has no "grid" key at all, so a reader must test for
    // it.
    if (quick->TmpInventory() != nullptr) result["grid"] = Slots(*quick->TmpInventory());
    return result;
}

// Takes no item: it crafts from what the quick-craft manager already holds, so quick_preview goes
// first to choose one.
Stage::Json QuickCraft(Sim&, const Fields&)
{
    Stage::Json result = Ok();
    result["crafted"] = ServiceLocator::GetService<ManagerCraftQuick>()->Craft();
    return result;
}
} // namespace

std::span<const Command> BagCommands()
{
    // Static, because the returned span only points into the vector: a plain local would be gone
    // on return.
    static const std::vector<Command> commands{
        {"give", {"item", "count"}, Give},
        {"tap", {"bag", "slot"}, Tap},
        {"craft", {"bag"}, Craft},
        {"quick_preview", {"item"}, QuickPreview},
        {"quick_craft", {}, QuickCraft},
    };
    return commands;
}

} // namespace Voxmire
