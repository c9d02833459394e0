// Owns every bag for the life of the process: creates the default bags,
// stores all bags in the stored settings and restores them, carries out the
// bag screens' two-step moves (tap a slot, then another), including the
// one-unit moves into crafting grids and the armour rule, and hands crafted
// results to the player (hot-bar, backpack, then thrown in front of them).
//
// Moves never make or destroy items: a result slot (the last slot of a
// crafting grid, the furnace or a quick-crafting working bag) never receives
// a moved item, taking from it is crafting (see ICraftStation), and the
// working bags' other slots only show what quick crafting would take.
//
// Stored settings: "TotalDataItems" lists the bag ids, each followed by ";";
// "Inventory" + id holds each bag (see ListItem).
#pragma once

#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/IManager.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Manager
{

class ICraftStation;

class ManagerInventory : public IManager
{
public:
    static constexpr const char* KEY_TOTAL_DATA_ITEMS = "TotalDataItems";

    void Initialize() override;
    void Load();
    void CreateDefaultBags();
    // A new bag; refused (with an error line) when the id exists.
    Inventory* Create(const std::string& id, int slot);
    bool Contains(const std::string& id) const;
    Inventory* GetInventory(const std::string& id) const;
    void RemoveInventory(const std::string& id);
    const std::vector<std::unique_ptr<Inventory>>& Inventories() const { return _inventories; }

    void Save();
    void AfterInitializeEnvironment();
    // Before the world's item catalogue goes: every bag keeps its items by name only.
    void ForgetDefinitions();
    // Forgets the previous game's bags (pointers into them, such as Bag8(), are refreshed; anything
    // else must look bags up by id) and counts the game.
    void PrepareForNewGame();
    // Which game the bags belong to: raised by every PrepareForNewGame. A choice made in an earlier
    // game (a quick-crafting target) does not stand in this one.
    int GameNumber() const { return _gameNumber; }

    Inventory* Bag8() const { return _bag8; }
    Inventory* Bag16() const { return _bag16; }

    bool CanAddItem(const World::ItemDefinition* definition) const;
    // A result for the player: into the hot-bar, what does not fit into the backpack, what still remains
    // thrown in front of the player (dropped, with a warning line, when there is no player to throw it).
    // Returns the amount that did not fit either bag.
    float Deliver(const World::ItemDefinition* definition, float quantity);

    static bool IsArmor(const World::ItemDefinition* definition);
    static bool IsCraftBag(const std::string& bagName);
    // A working bag of quick crafting ("Tmp" + station): it only shows a preview.
    static bool IsTmpBag(const std::string& bagName);
    // The last slot of a crafting grid, the furnace or a working bag of quick crafting.
    bool IsResultSlot(const std::string& bagName, int index) const;
    // Names the station that makes the results of a bag (none to forget it).
    void SetCraftStation(const std::string& bagName, ICraftStation* station);
    // Forgets every bag of that station.
    void ForgetCraftStation(const ICraftStation* station);
    static bool IsSwapArmor(const std::string& bag1, const std::string& bag2);
    static bool CanSwapArmor(const World::InventoryItem& a, const World::InventoryItem& b);
    // An equipment slot takes only armour of its own type: helmet, chest plate, leggings, boots for
    // slots 0 to 3 (so onto a filled slot only the same type).
    static bool FitsEquipmentSlot(const World::InventoryItem& item, int index);

    // A tap on a slot of a bag's view, with the rules every bag screen shares: the picked slot tapped
    // again cancels the move; an empty slot with nothing pending does nothing; a result slot or a
    // working bag tapped with a move pending cancels it; otherwise the slot is picked, or the pending
    // move is completed towards it (RegisterToSwap; an equipment slot takes only its own armour).
    // The bag screens and the headless runner both tap through this.
    void SelectSlot(const std::string& bag, int index);

    void RegisterToSwap(const std::string& bag, int index);
    void UnregisterToSwap(const std::string& bag, int index);
    const World::InventoryItem& GetItemSwapping() const;
    bool HaveItemSwapping() const;
    void CleanItemSwapping();
    void CancelSwapItem();
    void SwapItem(const std::string& bag2, int index2);
    void SwapItemCraft(const std::string& bag2, int index2);
    // The pending source (bag id, slot index); an empty id when none is pending.
    const std::pair<std::string, int>& SwapSource() const { return _swapItem; }

private:
    void FindCarriedBags();
    // Completes a pending move that involves a station's slots: refused when it would put an item into
    // a result slot or a working bag or take one from a working bag's preview, crafting when it takes
    // from a result slot. False when the move is an ordinary one.
    bool MoveAtStation(const std::string& bag2, int index2);
    void TakeResult(const std::string& bag2, int index2);
    // Whether a slot can take the whole of a crafted result.
    bool CanTakeWhole(const std::string& bagName, int index, const World::InventoryItem& result) const;

    std::vector<std::unique_ptr<Inventory>> _inventories;
    std::pair<std::string, int> _swapItem{"", 0};
    Inventory* _bag8 = nullptr;
    Inventory* _bag16 = nullptr;
    int _gameNumber = 0;
    std::map<std::string, ICraftStation*, std::less<>> _stations;
};

} // namespace Engine::Manager
