// One bag: an identifier and its slots. Every operation is a linear walk over
// a few dozen slots at most. A bag stores itself under "Inventory" + its id.
//
// Slots whose stored item number the world does not know (an item of a newer
// or damaged save) show as empty, but adds never write over them: they keep
// their stored name, quantity and durability through every save.
#pragma once

#include "game/Engine/Manager/Data/ListItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Manager
{

class Inventory
{
public:
    std::string Id;
    ListItem data;

    Inventory() = default;
    Inventory(std::string id, ListItem list) : Id(std::move(id)), data(std::move(list)) {}

    static std::unique_ptr<Inventory> Create(const std::string& id, int numberOfSlots);
    static std::unique_ptr<Inventory> Load(const std::string& id);
    static std::string GetKey(std::string_view id);
    // The slot count a bag of this id gets when its stored data cannot be used.
    static int DefaultSlotCount(std::string_view id);

    void OnLoadData();
    // Resolves every slot's definition from its stored name (the world has loaded).
    void AfterInitializeEnvironment();
    // The world's item catalogue is going: every slot keeps the name of what it holds and lets go
    // of its definition, until AfterInitializeEnvironment resolves them from the next world's.
    void ForgetDefinitions();
    void BeforSave();
    void OnSaveData();
    void Save();

    // Adds (q > 0) or removes (q < 0) over the whole bag; raises UpdateInventory when something changed.
    // Returns what could not be applied.
    float ChangeItemQuantity(const World::ItemDefinition* definition, float q);
    float ChangeItemQuantity(const World::ItemDefinition* definition, float q, int index);

    float Add(const World::ItemDefinition* definition, float q);
    float Remove(const World::ItemDefinition* definition, float q);
    float Add(const World::ItemDefinition* definition, float q, int index);
    float Remove(float q, int index);

    bool CanAdd(const World::ItemDefinition* definition) const;
    float GetTotalQuantity(World::ItemName name) const;
    float GetTotalQuantity(const std::vector<World::ItemName>& names) const;

    bool IsEmptySlot(int index) const;
    bool WrongIndex(int index) const;
    // The slot, or InventoryItem::Null() for an index outside the bag.
    const World::InventoryItem& GetInventoryItem(int index) const;
    // The slot for changing it in place; none for an index outside the bag.
    World::InventoryItem* GetSlot(int index);
    const World::InventoryItem& GetFirstInventoryItem() const;
    void RemoveInventoryItem(int index);
    void RemoveInventoryItem(int index, float quantity);
    void DeleteAllItems();
    bool IsEmpty() const;

    // A slot that holds stored contents the world could not resolve.
    static bool HoldsUnresolved(const World::InventoryItem& slot);

    // An independent copy: same id and slots, names, quantities and durabilities, no definitions.
    static Inventory DeepCopy(const Inventory& other);
    // A copy of a with b's slots appended (b's records as they are, definitions included).
    friend Inventory operator+(const Inventory& a, const Inventory& b);

    std::vector<World::InventoryItem>& Items() { return data.inventoryItems; }
    const std::vector<World::InventoryItem>& Items() const { return data.inventoryItems; }
    int SlotCount() const { return static_cast<int>(data.inventoryItems.size()); }

private:
    void TakeDefinition(World::InventoryItem& slot, const World::ItemDefinition* definition) const;
};

} // namespace Engine::Manager
