// Owns every bag for the life of the process: creates the default bags,
// stores all bags in the stored settings and restores them, and carries out
// the bag screens' two-step moves (tap a slot, then another), including the
// one-unit moves into crafting grids and the armour rule.
//
// Stored settings: "TotalDataItems" lists the bag ids, each followed by ";";
// "Inventory" + id holds each bag (see ListItem).
#pragma once

#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/IManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Manager
{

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
    void PrepareForNewGame();

    Inventory* Bag8() const { return _bag8; }
    Inventory* Bag16() const { return _bag16; }

    bool CanAddItem(const World::ItemDefinition* definition) const;
    static bool IsArmor(const World::ItemDefinition* definition);
    static bool IsCraftBag(const std::string& bagName);
    static bool IsSwapArmor(const std::string& bag1, const std::string& bag2);
    static bool CanSwapArmor(const World::InventoryItem& a, const World::InventoryItem& b);
    // The character screen's rule for an equipment slot: the slot's armour type, or onto the same type.
    static bool FitsEquipmentSlot(const World::InventoryItem& item, int index,
                                  const World::InventoryItem& target);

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

    std::vector<std::unique_ptr<Inventory>> _inventories;
    std::pair<std::string, int> _swapItem{"", 0};
    Inventory* _bag8 = nullptr;
    Inventory* _bag16 = nullptr;
};

} // namespace Engine::Manager
