/*
 * Moves item amounts in and out of a bag's slots and stores the bag as text in the settings. A
 * loaded bag knows its items by name only, until AfterInitializeEnvironment looks up their
 * definitions; Save refreshes the names from the definitions before writing. Amounts are signed,
 * and each slot takes what it can and hands on the rest, so a result of 0 means everything was
 * done. Slots whose name found no definition are passed over when adding, which keeps their
 * contents for a later load.
 */
#include "game/Engine/Manager/Data/Inventory.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Defines/PlayerPrefKey.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Utils/MathUtils.h"
#include "game/World/ItemLookup.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"

#include <cmath>

namespace Engine::Manager
{
namespace
{
using Engine::Defines::BagName;
using Engine::Defines::BagSlot;
using Engine::Utils::Approximately;
using World::InventoryItem;
using World::ItemName;

// A chest's slot count belongs to its screen; this is what a chest bag gets when its stored data is lost.
constexpr int kChestSlots = 16;

void RaiseUpdateInventory()
{
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(MyEventID::UpdateInventory);
}

// The definition must not be null. Names are compared, not pointers, so two definition objects
// with one name count as the same item.
bool SameItem(const InventoryItem& slot, const World::ItemDefinition* definition)
{
    return slot.item != nullptr && slot.item->itemName == definition->itemName;
}
} // namespace

std::unique_ptr<Inventory> Inventory::Create(const std::string& id, int numberOfSlots)
{
    return std::make_unique<Inventory>(id, ListItem(numberOfSlots));
}

std::unique_ptr<Inventory> Inventory::Load(const std::string& id)
{
    auto bag = std::make_unique<Inventory>(id, ListItem());
    bag->OnLoadData();
    return bag;
}

std::string Inventory::GetKey(std::string_view id)
{
    return std::string(Engine::Defines::PlayerPrefKey::Inventory) + std::string(id);
}

int Inventory::DefaultSlotCount(std::string_view id)
{
    if (id == BagName::Bag8) return BagSlot::Bag8;
    if (id == BagName::Bag16) return BagSlot::Bag16;
    if (id == BagName::CharEquipments) return BagSlot::CharEquipments;
    if (id == BagName::Furnace || id == BagName::TmpFurnace) return BagSlot::Furnace;
    if (id == BagName::Craft4 || id == BagName::TmpCraft4) return BagSlot::Craft4;
    if (id == BagName::Craft9 || id == BagName::TmpCraft9) return BagSlot::Craft9;
    // Any id not named above is treated as a chest.
    return kChestSlots;
}

void Inventory::OnLoadData()
{
    auto& settings = Stage::StoredSettings::Shared();
    const std::string key = GetKey(Id);
    const std::string text = settings.GetString(key, "");
    if (text.empty())
    {
        Stage::Log::Error("mylog: không tồn tại dữ liệu của: " + Id);
        // The bag gets its default number of slots in memory; nothing is written to the settings
        // here.
        data = ListItem(DefaultSlotCount(Id));
        return;
    }
    std::string problem;
    // Damage is reported through problem while a usable list still comes back, so loading goes on
    // either way.
    data = ListItem::FromText(text, DefaultSlotCount(Id), problem);
    if (!problem.empty())
    {
        // The next save writes over the key; the text as it was stays beside it.
        settings.SetString(key + ".unreadable", text);
        Stage::Log::Error("mylog: bag " + Id + " has damaged stored data (" + problem + "); loaded " +
                          std::to_string(data.slot) + " slots, the stored text is kept under " + key +
                          ".unreadable");
    }
}

void Inventory::AfterInitializeEnvironment()
{
    // Only the pointer changes: a name whose lookup gives null keeps its name and quantity, and
    // HoldsUnresolved recognises it from then on.
    for (auto& slot : Items())
        // An empty slot names no item; asking the world for "unknown" would only warn.
        slot.item =
            slot.itemName == ItemName::unknown ? nullptr : World::GetItemDefinitionFromAllItem(slot.itemName);
}

void Inventory::BeforSave()
{
    // A slot without a definition keeps its stored name, so an unresolved item is saved again
    // under the name it was loaded with.
    for (auto& slot : Items())
        if (slot.item != nullptr) slot.itemName = World::ItemNameOf(*slot.item);
}

void Inventory::OnSaveData()
{
    auto& settings = Stage::StoredSettings::Shared();
    settings.SetString(GetKey(Id), data.ToText());
    settings.Flush();
}

void Inventory::Save()
{
    // Must come first, because the text is made from the stored names.
    BeforSave();
    OnSaveData();
}

float Inventory::ChangeItemQuantity(const World::ItemDefinition* definition, float q)
{
    if (Approximately(q, 0)) return q;
    const float result = q > 0 ? Add(definition, q) : Remove(definition, q);
    // An unchanged amount means no slot took anything, so listeners are not told. Adding 5 with 2
    // left over raises the event; 5 left over does not.
    if (!Approximately(result, q)) RaiseUpdateInventory();
    return result;
}

float Inventory::ChangeItemQuantity(const World::ItemDefinition* definition, float q, int index)
{
    if (Approximately(q, 0)) return q;
    // Removal by index does not look at the definition: it takes from whatever the slot holds.
    const float result = q > 0 ? Add(definition, q, index) : Remove(q, index);
    if (!Approximately(result, q)) RaiseUpdateInventory();
    return result;
}

bool Inventory::HoldsUnresolved(const InventoryItem& slot)
{
    return slot.item == nullptr && slot.itemName != ItemName::unknown && slot.quantity > 0;
}

void Inventory::TakeDefinition(InventoryItem& slot, const World::ItemDefinition* definition) const
{
    // The quantity is left to the caller, which follows up with Quantity; durability starts at the
    // definition's full value.
    slot.itemName = World::ItemNameOf(*definition);
    slot.item = definition;
    slot.durability = static_cast<float>(definition->durability);
}

float Inventory::Add(const World::ItemDefinition* definition, float q)
{
    if (definition == nullptr) return q;
    // First pass: the first slot without an item or with this item, spilling forward.
    for (auto& slot : Items())
    {
        // Such a slot has no definition either, so without this test it would be claimed below and
        // its stored item overwritten.
        if (HoldsUnresolved(slot)) continue;
        if (slot.item == nullptr)
            TakeDefinition(slot, definition);
        else if (!SameItem(slot, definition))
            continue;
        // With stacks of 64, adding 10 to a slot holding 60 leaves 6, which go on to the next slot
        // that fits.
        q = slot.Quantity(q);
        if (std::fabs(q) < 0.001f) break;
    }
    // Second pass: what is left goes into empty slots.
    if (q > 0)
        for (auto& slot : Items())
        {
            // The first pass already claimed the slots without a definition, so an empty slot met
            // here usually still points to another item whose amount ran out.
            if (!slot.IsEmpty() || HoldsUnresolved(slot)) continue;
            TakeDefinition(slot, definition);
            q = slot.Quantity(q);
            if (q <= 0) break;
        }
    return q;
}

float Inventory::Remove(const World::ItemDefinition* definition, float q)
{
    if (definition == nullptr) return q;
    for (auto& slot : Items())
    {
        if (!SameItem(slot, definition)) continue;
        // The amount is negative here: removing 10 from slots of 4 and 20 passes -10, then -6, and
        // ends at 0. Anything still negative at the end could not be found in the bag.
        q = slot.Quantity(q);
        if (Approximately(q, 0)) break;
    }
    return q;
}

float Inventory::Add(const World::ItemDefinition* definition, float q, int index)
{
    InventoryItem* slot = GetSlot(index);
    if (slot == nullptr || definition == nullptr) return q;
    if (slot->IsEmpty())
    {
        // An unresolved slot counts as empty because it lacks a definition, so it needs its own
        // test; the whole amount is handed back.
        if (HoldsUnresolved(*slot)) return q;
        TakeDefinition(*slot, definition);
    }
    return slot->Quantity(q);
}

float Inventory::Remove(float q, int index)
{
    InventoryItem* slot = GetSlot(index);
    if (slot == nullptr || slot->IsEmpty()) return q;
    return slot->Quantity(q);
}

bool Inventory::CanAdd(const World::ItemDefinition* definition) const
{
    if (definition == nullptr) return false;
    // The answer is only whether some amount fits, in a free slot or an unfilled stack, not
    // whether a given quantity does.
    const auto stack = static_cast<float>(InventoryItem::GetStack(definition));
    for (const auto& slot : Items())
    {
        if (slot.IsEmpty() && !HoldsUnresolved(slot)) return true;
        if (slot.itemName == World::ItemNameOf(*definition) && slot.item != nullptr && slot.quantity < stack)
            return true;
    }
    return false;
}

float Inventory::GetTotalQuantity(ItemName name) const
{
    float total = 0;
    for (const auto& slot : Items())
    {
        // The definition's name decides when there is one; otherwise the stored name does, so
        // unresolved items are counted too.
        const bool byDefinition = slot.item != nullptr && World::ItemNameOf(*slot.item) == name;
        const bool byStoredName = slot.item == nullptr && slot.itemName == name;
        if (byDefinition || byStoredName) total += slot.quantity;
    }
    return total;
}

float Inventory::GetTotalQuantity(const std::vector<ItemName>& names) const
{
    float total = 0;
    // A name listed twice is counted twice.
    for (auto n : names)
        total += GetTotalQuantity(n);
    return total;
}

bool Inventory::IsEmptySlot(int index) const
{
    // An index outside the bag is not an empty slot, so the result is false.
    return !WrongIndex(index) && GetInventoryItem(index).IsEmpty();
}

bool Inventory::WrongIndex(int index) const
{
    return index < 0 || index >= SlotCount();
}

const InventoryItem& Inventory::GetInventoryItem(int index) const
{
    return WrongIndex(index) ? InventoryItem::Null() : Items()[static_cast<std::size_t>(index)];
}

InventoryItem* Inventory::GetSlot(int index)
{
    // Writers get a null pointer for a wrong index, while GetInventoryItem gives readers the Null
    // item.
    return WrongIndex(index) ? nullptr : &Items()[static_cast<std::size_t>(index)];
}

const InventoryItem& Inventory::GetFirstInventoryItem() const
{
    for (const auto& slot : Items())
        if (!slot.IsEmpty()) return slot;
    return InventoryItem::Null();
}

void Inventory::RemoveInventoryItem(int index)
{
    if (auto* slot = GetSlot(index)) slot->Clear();
}

void Inventory::RemoveInventoryItem(int index, float quantity)
{
    if (auto* slot = GetSlot(index)) slot->Quantity(quantity);
}

void Inventory::DeleteAllItems()
{
    for (auto& slot : Items())
        slot.Clear();
}

bool Inventory::IsEmpty() const
{
    for (const auto& slot : Items())
        if (!slot.IsEmpty()) return false;
    return true;
}

Inventory Inventory::DeepCopy(const Inventory& other)
{
    // The copy carries names, quantities and durabilities but no definitions, so it needs
    // AfterInitializeEnvironment before items can be matched in it.
    Inventory copy(other.Id, ListItem());
    copy.data.slot = other.data.slot;
    for (const auto& s : other.Items())
        copy.Items().push_back(InventoryItem(nullptr, s.itemName, s.quantity, s.durability));
    return copy;
}

Inventory operator+(const Inventory& a, const Inventory& b)
{
    Inventory sum = Inventory::DeepCopy(a);
    // Slots of b follow those of a and are copied as they are, definitions included, whereas the
    // part from a has none. The sum keeps a's id, so saving it would write under a's key.
    for (const auto& s : b.Items())
        sum.Items().push_back(s);
    sum.data.slot = a.data.slot + b.data.slot;
    return sum;
}

} // namespace Engine::Manager
