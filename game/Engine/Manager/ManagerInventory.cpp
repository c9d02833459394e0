/*
 * Keeps the bags in one vector, finds them by id, saves and restores them through a stored list of
 * ids, and moves items between slots. A move takes two calls to RegisterToSwap: the first records
 * bag id and index in _swapItem, the second hands over to SwapItem or SwapItemCraft, which let
 * MoveAtStation settle station slots before touching ordinary ones. The pending source is kept as
 * id and index, not as a pointer, so it is looked up again at each step. _bag8 and _bag16 are
 * plain pointers into the vector and must be refreshed when bags are removed or replaced.
 */
#include "game/Engine/Manager/ManagerInventory.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ICraftStation.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Utils/MathUtils.h"
#include "game/World/IPlayer.h"
#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"

#include <set>

namespace Engine::Manager
{
namespace
{
using Engine::Defines::BagName;
using Engine::Defines::BagSlot;
using Engine::Utils::FormatNumber;
using World::InventoryItem;
using World::ItemType;

// ServiceLocator creates this manager before ManagerEvent, so an event raised without a dispatcher
// is silently dropped.
void Raise(MyEventID id)
{
    if (ServiceLocator::ServiceAvailable<ManagerEvent>())
        ServiceLocator::GetService<ManagerEvent>()->DispatcherListener(id);
}

std::string Pair(const std::string& bag, int index)
{
    return bag + " - " + std::to_string(index);
}

// A slot that received a moved stack keeps the stack's wear, not a new item's.
void KeepWear(Inventory& bag, int index, float durability)
{
    if (auto* slot = bag.GetSlot(index); slot != nullptr && slot->quantity > 0) slot->durability = durability;
}
} // namespace

// The order matters: stored bags come first so that the defaults only fill in missing ids, and the
// carried-bag pointers are taken once both have run.
void ManagerInventory::Initialize()
{
    Load();
    CreateDefaultBags();
    FindCarriedBags();
}

void ManagerInventory::FindCarriedBags()
{
    _bag8 = GetInventory(BagName::Bag8);
    _bag16 = GetInventory(BagName::Bag16);
}

// Appends without looking at bags already held, so it belongs before any are created. For "a;b;"
// the passes yield "a", "b" and then an empty piece at position 4, which is skipped; start becomes
// 5 and the loop ends. An empty list makes one such pass and loads nothing.
void ManagerInventory::Load()
{
    const std::string list = Stage::StoredSettings::Shared().GetString(KEY_TOTAL_DATA_ITEMS, "");
    std::set<std::string, std::less<>> seen;
    std::size_t start = 0;
    while (start <= list.size())
    {
        // Without a further ";" find returns npos; the min turns that into the end of the text, so
        // a last id without a separator is still read.
        const std::size_t end = std::min(list.find(';', start), list.size());
        std::string id = list.substr(start, end - start);
        start = end + 1;
        if (id.empty()) continue;
        // A second bag of the same id could not be reached through GetInventory, which returns the
        // first match, yet Save would write it as well.
        if (!seen.insert(id).second)
        {
            Stage::Log::Warning("mylog: bag " + id + " is listed twice; loaded once");
            continue;
        }
        _inventories.push_back(Inventory::Load(id));
    }
}

void ManagerInventory::CreateDefaultBags()
{
    const std::pair<const char*, int> defaults[] = {
        {BagName::Bag8, BagSlot::Bag8},       {BagName::Bag16, BagSlot::Bag16},
        {BagName::Furnace, BagSlot::Furnace}, {BagName::Craft4, BagSlot::Craft4},
        {BagName::Craft9, BagSlot::Craft9},   {BagName::CharEquipments, BagSlot::CharEquipments},
    };
    for (const auto& [id, slots] : defaults)
        if (!Contains(id)) _inventories.push_back(Inventory::Create(id, slots));
}

// The vector keeps ownership. The returned pointer survives later additions, since the bags are
// held by unique_ptr, but not RemoveInventory or PrepareForNewGame.
Inventory* ManagerInventory::Create(const std::string& id, int slot)
{
    if (Contains(id))
    {
        Stage::Log::Error("mylog: id:" + id + " existed.");
        return nullptr;
    }
    _inventories.push_back(Inventory::Create(id, slot));
    return _inventories.back().get();
}

bool ManagerInventory::Contains(const std::string& id) const
{
    return GetInventory(id) != nullptr;
}

Inventory* ManagerInventory::GetInventory(const std::string& id) const
{
    for (const auto& bag : _inventories)
        if (bag->Id == id) return bag.get();
    return nullptr;
}

// An unknown id changes nothing. The stored list loses the id only at the next Save.
void ManagerInventory::RemoveInventory(const std::string& id)
{
    for (auto it = _inventories.begin(); it != _inventories.end(); ++it)
        if ((*it)->Id == id)
        {
            // A pending move must not name a bag that is gone; no event is raised for dropping it.
            if (_swapItem.first == id) CleanItemSwapping();
            _inventories.erase(it);
            // The erased bag may have been one of the two carried ones, whose pointer would
            // otherwise dangle. The return right after matters too, as erase has invalidated the
            // iterator.
            FindCarriedBags();
            return;
        }
}

void ManagerInventory::Save()
{
    auto& settings = Stage::StoredSettings::Shared();
    // Every bag flushes after writing itself; inside one batch they commit together, with the list.
    Stage::SettingsBatch batch(settings);
    std::string list;
    for (const auto& bag : _inventories)
    {
        // The ";" follows each id, the last one included, which is the form Load splits.
        list += bag->Id + ";";
        bag->BeforSave();
        bag->OnSaveData();
    }
    settings.SetString(KEY_TOTAL_DATA_ITEMS, list);
    settings.Flush();
}

void ManagerInventory::AfterInitializeEnvironment()
{
    for (const auto& bag : _inventories)
        bag->AfterInitializeEnvironment();
}

// Clearing the vector destroys the bags behind _bag8 and _bag16, so they are looked up again after
// the defaults exist. Craft stations stay registered, because they are keyed by bag id and not by
// bag pointer.
void ManagerInventory::PrepareForNewGame()
{
    CleanItemSwapping();
    _inventories.clear();
    CreateDefaultBags();
    FindCarriedBags();
    ++_gameNumber;
}

bool ManagerInventory::CanAddItem(const World::ItemDefinition* definition) const
{
    return (_bag16 != nullptr && _bag16->CanAdd(definition)) ||
           (_bag8 != nullptr && _bag8->CanAdd(definition));
}

// ChangeItemQuantity returns what it could not place, and that is passed on. Of 10 units the
// hot-bar may leave 4 and the backpack 1; that 1 is thrown and also returned. The returned units
// have therefore been dealt with already, and delivering them again would duplicate them.
float ManagerInventory::Deliver(const World::ItemDefinition* definition, float quantity)
{
    // Nothing can be placed or thrown without a definition, so the whole amount comes back.
    if (definition == nullptr) return quantity;
    float left = quantity;
    if (_bag8 != nullptr) left = _bag8->ChangeItemQuantity(definition, left);
    if (left > 0 && _bag16 != nullptr) left = _bag16->ChangeItemQuantity(definition, left);
    if (left <= 0) return 0;
    const InventoryItem rest(definition, World::ItemNameOf(*definition), left,
                             static_cast<float>(definition->durability));
    World::IPlayer* player = ServiceLocator::ServiceAvailable<World::IPlayer>()
                                 ? ServiceLocator::GetService<World::IPlayer>()
                                 : nullptr;
    if (player == nullptr || !player->ThrowItem(rest))
        Stage::Log::Warning("mylog: no player to throw " + FormatNumber(left) + " " +
                            World::ToString(World::ItemNameOf(*definition)) + "; dropped");
    return left;
}

bool ManagerInventory::IsArmor(const World::ItemDefinition* definition)
{
    return definition != nullptr && World::IsArmorType(World::ItemTypeOf(*definition));
}

bool ManagerInventory::IsCraftBag(const std::string& bagName)
{
    return bagName == BagName::Craft4 || bagName == BagName::Craft9 || bagName == BagName::Furnace;
}

bool ManagerInventory::IsTmpBag(const std::string& bagName)
{
    return bagName.starts_with(BagName::Tmp);
}

bool ManagerInventory::IsResultSlot(const std::string& bagName, int index) const
{
    if (!IsCraftBag(bagName) && !IsTmpBag(bagName)) return false;
    const Inventory* bag = GetInventory(bagName);
    // With 5 slots the result sits at index 4. The name test above keeps the last slot of an
    // ordinary bag an ordinary slot.
    return bag != nullptr && index == bag->SlotCount() - 1;
}

// The pointer is not owned, and TakeResult calls through it. A station must be forgotten before it
// is destroyed.
void ManagerInventory::SetCraftStation(const std::string& bagName, ICraftStation* station)
{
    if (station == nullptr)
        _stations.erase(bagName);
    else
        _stations[bagName] = station;
}

void ManagerInventory::ForgetCraftStation(const ICraftStation* station)
{
    std::erase_if(_stations, [station](const auto& entry) { return entry.second == station; });
}

bool ManagerInventory::IsSwapArmor(const std::string& bag1, const std::string& bag2)
{
    return bag1 == BagName::CharEquipments || bag2 == BagName::CharEquipments;
}

// An empty side passes, so this alone does not guard an equipment slot; SwapItem adds
// FitsEquipmentSlot for that. IsArmor rejects a null definition before the types are read.
bool ManagerInventory::CanSwapArmor(const InventoryItem& a, const InventoryItem& b)
{
    if (a.quantity <= 0 || b.quantity <= 0) return true;
    return IsArmor(a.item) && IsArmor(b.item) && World::ItemTypeOf(*a.item) == World::ItemTypeOf(*b.item);
}

// Relies on the armour types being consecutive in ItemType, in slot order from ArmorHelmet: index
// 2 accepts only the type numbered ArmorHelmet + 2.
bool ManagerInventory::FitsEquipmentSlot(const InventoryItem& item, int index)
{
    return IsArmor(item.item) &&
           static_cast<int>(World::ItemTypeOf(*item.item)) == static_cast<int>(ItemType::ArmorHelmet) + index;
}

void ManagerInventory::SelectSlot(const std::string& bagName, int index)
{
    const Inventory* bag = GetInventory(bagName);
    if (bag == nullptr || bag->WrongIndex(index))
    {
        // A tap on an unknown bag or a bad index abandons a pending move, and is ignored when
        // there is none.
        if (HaveItemSwapping()) CancelSwapItem();
        return;
    }
    if (HaveItemSwapping())
    {
        const bool picked = _swapItem.first == bagName && _swapItem.second == index;
        // A slot that never receives cancels the move; so does the picked slot itself.
        if (picked || IsResultSlot(bagName, index) || IsTmpBag(bagName))
            CancelSwapItem();
        else
            RegisterToSwap(bagName, index);
        return;
    }
    if (bag->IsEmptySlot(index)) return;
    // A working bag's other slots show what quick crafting would take: nothing there is the player's.
    if (IsTmpBag(bagName) && !IsResultSlot(bagName, index)) return;
    // Nothing is pending at this point, so this call only records the source. A result slot can
    // get here, which is how crafting by hand starts.
    RegisterToSwap(bagName, index);
}

// The target alone decides the kind of move: into a craft bag goes one unit, anywhere else the
// whole stack, even when the source is a craft bag.
void ManagerInventory::RegisterToSwap(const std::string& bag, int index)
{
    if (HaveItemSwapping())
    {
        if (IsCraftBag(bag))
            SwapItemCraft(bag, index);
        else
            SwapItem(bag, index);
        return;
    }
    Stage::Log::Info("mylog: register to swap: " + Pair(bag, index));
    _swapItem = {bag, index};
}

// Acts only if exactly this slot is the pending source, and unlike CancelSwapItem raises no event.
void ManagerInventory::UnregisterToSwap(const std::string& bag, int index)
{
    if (!HaveItemSwapping() || _swapItem.first != bag || _swapItem.second != index) return;
    Stage::Log::Info("mylog: unregister to swap: " + Pair(bag, index));
    CleanItemSwapping();
}

// Gives the null item both when no move is pending and when the source's bag no longer exists.
const InventoryItem& ManagerInventory::GetItemSwapping() const
{
    if (!HaveItemSwapping()) return InventoryItem::Null();
    const Inventory* bag = GetInventory(_swapItem.first);
    return bag == nullptr ? InventoryItem::Null() : bag->GetInventoryItem(_swapItem.second);
}

bool ManagerInventory::HaveItemSwapping() const
{
    return !_swapItem.first.empty();
}

void ManagerInventory::CleanItemSwapping()
{
    _swapItem = {"", 0};
}

// Raises AfterSwap without UpdateInventory, since the move ended but no bag changed.
void ManagerInventory::CancelSwapItem()
{
    CleanItemSwapping();
    Raise(MyEventID::AfterSwap);
}

// True means the move is settled, whether carried out or cancelled, and the caller must stop
// there.
bool ManagerInventory::MoveAtStation(const std::string& bag2Id, int index2)
{
    // These names refer into _swapItem, which TakeResult and CancelSwapItem clear, so they must
    // not be read after either call.
    const auto& [bag1Id, index1] = _swapItem;
    // Tested before the working-bag rule below: the result slot of a working bag also lies in a
    // working bag, and the other order would cancel every quick craft.
    if (IsResultSlot(bag1Id, index1))
    {
        TakeResult(bag2Id, index2);
        return true;
    }
    if (IsResultSlot(bag2Id, index2) || IsTmpBag(bag2Id) || IsTmpBag(bag1Id))
    {
        CancelSwapItem();
        return true;
    }
    return false;
}

// Reads result.item without a null check, so TakeResult rules out an empty result first.
bool ManagerInventory::CanTakeWhole(const std::string& bagName, int index, const InventoryItem& result) const
{
    // A result goes only where a player keeps things: not into another station's grid or result.
    if (IsCraftBag(bagName) || IsTmpBag(bagName)) return false;
    const Inventory* bag = GetInventory(bagName);
    if (bag == nullptr || bag->WrongIndex(index)) return false;
    const InventoryItem& target = bag->GetInventoryItem(index);
    if (Inventory::HoldsUnresolved(target)) return false;
    if (bagName == BagName::CharEquipments && !FitsEquipmentSlot(result, index)) return false;
    const float stack = static_cast<float>(InventoryItem::GetStack(result.item));
    // A result is never split. With a stack of 64, a slot holding 60 of the same item takes a
    // result of 4, while one holding 61 refuses it.
    if (target.quantity <= 0) return result.quantity <= stack;
    return target.item != nullptr && target.item->itemName == result.item->itemName &&
           target.quantity + result.quantity <= stack;
}

void ManagerInventory::TakeResult(const std::string& bag2Id, int index2)
{
    Inventory* station = GetInventory(_swapItem.first);
    const auto maker = _stations.find(_swapItem.first);
    // Asks the station for the result instead of trusting the slot's contents, and keeps a copy
    // because ConsumeFor works on the same bag afterwards. A missing bag or maker gives the null
    // item, which leads to the cancel below.
    const InventoryItem result = station != nullptr && maker != _stations.end()
                                     ? maker->second->ResultOf(*station)
                                     : InventoryItem::Null();
    if (result.IsEmpty() || !CanTakeWhole(bag2Id, index2, result))
    {
        CancelSwapItem();
        return;
    }
    Stage::Log::Info("mylog: take result " + World::ToString(result.itemName) + " " +
                     FormatNumber(result.quantity) + " - " + Pair(bag2Id, index2));
    // Ingredients are used up only after the checks above have passed, so a refused move costs
    // nothing. The amount ChangeItemQuantity returns is ignored because CanTakeWhole has already
    // established that the whole result fits.
    maker->second->ConsumeFor(*station);
    GetInventory(bag2Id)->ChangeItemQuantity(result.item, result.quantity, index2);
    CleanItemSwapping();
    Raise(MyEventID::UpdateInventory);
    Raise(MyEventID::AfterSwap);
}

// Ordinary moves have four outcomes: both slots empty, same item merged, different items
// exchanged, or one stack moved into an empty slot. All four end in the same clean-up and events.
void ManagerInventory::SwapItem(const std::string& bag2Id, int index2)
{
    Stage::Log::Info("mylog: swap item");
    if (MoveAtStation(bag2Id, index2)) return;
    Inventory* bag1 = GetInventory(_swapItem.first);
    Inventory* bag2 = GetInventory(bag2Id);
    const int index1 = _swapItem.second;
    InventoryItem* s = bag1 ? bag1->GetSlot(index1) : nullptr;
    InventoryItem* t = bag2 ? bag2->GetSlot(index2) : nullptr;
    // A move from or to a slot that does not exist has nothing to move.
    if (s == nullptr || t == nullptr)
    {
        CancelSwapItem();
        return;
    }
    // An equipment slot takes only its own armour, whichever of the two taps was on it.
    const bool intoEquipment = bag2->Id == BagName::CharEquipments && s->quantity > 0 &&
                               !FitsEquipmentSlot(*s, index2);
    // An exchange also sends the target's stack back to the source, so a move begun on an
    // equipment slot needs the check in that direction too.
    const bool backIntoEquipment = bag1->Id == BagName::CharEquipments && t->quantity > 0 &&
                                   !FitsEquipmentSlot(*t, index1);
    if (IsSwapArmor(bag1->Id, bag2->Id) && (!CanSwapArmor(*s, *t) || intoEquipment || backIntoEquipment))
    {
        CancelSwapItem();
        return;
    }

    if (s->quantity <= 0 && t->quantity <= 0)
    {
        Stage::Log::Info("mylog: ca hai slot rong");
    }
    else if (s->quantity > 0 && t->quantity > 0)
    {
        Stage::Log::Info("mylog: ca hai slot deu co item");
        if (s->itemName == t->itemName)
        {
            const float moving = s->quantity;
            Stage::Log::Info("mylog: " + World::ToString(s->itemName) + " - " + FormatNumber(moving) + " - " +
                             std::to_string(index2));
            // r is what did not fit. Moving 20 onto 50 with a stack of 64 leaves r = 6, and the
            // source changes by 6 - 20 = -14, keeping 6. A full target returns all 20 and the
            // source changes by 0.
            const float r = bag2->ChangeItemQuantity(t->item, moving, index2);
            Stage::Log::Info("mylog: result = " + FormatNumber(r) + " - delta = " + FormatNumber(r - moving));
            bag1->ChangeItemQuantity(s->item, r - moving, index1);
        }
        else
        {
            InventoryItem::Swap(*s, *t);
        }
    }
    else
    {
        Stage::Log::Info("mylog: truong hop mot trong hai slot rong.");
        // The picked slot may have been emptied since the first tap; the stack then travels the
        // other way, from the tapped slot to the picked one.
        const bool sourceFull = s->quantity > 0;
        Inventory& fromBag = sourceFull ? *bag1 : *bag2;
        Inventory& toBag = sourceFull ? *bag2 : *bag1;
        const int from = sourceFull ? index1 : index2;
        const int to = sourceFull ? index2 : index1;
        // A copy, not a reference: item, quantity and wear are still needed while the two slots
        // are being changed.
        const InventoryItem moving = *fromBag.GetSlot(from);
        toBag.ChangeItemQuantity(moving.item, moving.quantity, to);
        KeepWear(toBag, to, moving.durability);
        fromBag.ChangeItemQuantity(moving.item, -moving.quantity, from);
    }

    // The pending source is cleared before the events, so a listener that asks finds no move in
    // progress.
    CleanItemSwapping();
    Raise(MyEventID::UpdateInventory);
    Raise(MyEventID::AfterSwap);
}

// Places a single unit and leaves the source pending, so further taps spread a stack over the
// grid: 3 units fill three empty slots in three taps, and the third ends the move. Tapping a
// filled slot cancels instead of merging.
void ManagerInventory::SwapItemCraft(const std::string& bag2Id, int index2)
{
    Stage::Log::Info("mylog: swap item");
    if (MoveAtStation(bag2Id, index2)) return;
    Inventory* bag1 = GetInventory(_swapItem.first);
    Inventory* bag2 = GetInventory(bag2Id);
    const int index1 = _swapItem.second;
    InventoryItem* s = bag1 ? bag1->GetSlot(index1) : nullptr;
    InventoryItem* t = bag2 ? bag2->GetSlot(index2) : nullptr;
    if (s == nullptr || t == nullptr || t->quantity > 0)
    {
        CancelSwapItem();
        return;
    }
    const World::ItemDefinition* definition = s->item;
    const float wear = s->durability;
    bag2->ChangeItemQuantity(definition, 1, index2);
    KeepWear(*bag2, index2, wear);
    bag1->ChangeItemQuantity(definition, -1, index1);
    // s still points at the source slot, so this sees what the removal left. While units remain,
    // AfterSwap is held back and only UpdateInventory is raised.
    if (s->quantity <= 0)
    {
        CleanItemSwapping();
        Raise(MyEventID::AfterSwap);
    }
    Raise(MyEventID::UpdateInventory);
}

} // namespace Engine::Manager
