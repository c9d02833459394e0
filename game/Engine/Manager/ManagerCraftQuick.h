// Quick crafting: the player picks a result from a menu instead of laying
// units out in a grid. The recipe's ingredients come from the hot-bar and the
// backpack together, and its station must be in reach (the 2 by 2 grid always
// is; the table and the furnace when one is placed within 10 units).
//
// A preview assigns every ingredient unit to a concrete item the player
// carries, family members in their fixed order; crafting delivers the result,
// then takes exactly the assigned units.
#pragma once

#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/IManager.h"

#include <map>
#include <vector>

namespace Engine::Manager
{

class ManagerCraft;
class ManagerInventory;
class ManagerEvent;
struct Recipe;

class ManagerCraftQuick : public IManager
{
public:
    static constexpr float MachineReach = 10.0f;

    void Initialize() override;

    // When the quick-craft popup opens: which stations are in reach now.
    void PrepareForCraftMenu();
    bool NearMachine(World::ItemName machineName) const;
    const Recipe* GetRecipe(World::ItemName itemName) const;
    bool CanCraft(World::ItemName request) const;
    static std::map<World::ItemName, int> MergeResource(const Recipe& recipe);
    // Chooses the result: shows its preview, and makes it the target when it can be crafted now.
    void Preview(World::ItemName itemName);
    void ShowPreview(World::ItemName itemName);
    static World::ItemName GetAvailableItem(World::ItemName requestItem, const Inventory& bag);
    static World::ItemName GetTempItem(World::ItemName requestItem);
    void UseResource(World::ItemName itemName);
    // The quick-craft button; true when something was crafted.
    bool Craft();
    void ChangeQuantity(World::ItemName itemName, float quantity);

    // The members of a tag's family, in order (empty for anything else).
    static const std::vector<World::ItemName>& GeneralItemName(World::ItemName tag);
    static bool IsSpecialItem(World::ItemName name);

    World::ItemName Target() const { return _target; }
    const std::map<World::ItemName, float>& UsedResources() const { return _usedRes; }
    Inventory* TmpInventory() const { return _tmpInventory; }
    // The station whose grid the last preview used (the popup shows that grid).
    CraftTag PreviewStation() const { return _previewStation; }
    bool IsNear(CraftTag station) const;
    void SetNear(CraftTag station, bool near) { _nearMachines[station] = near; }

private:
    // How much of an item (or a tag's family) the hot-bar and the backpack hold together.
    float Available(World::ItemName item) const;
    // Assigns every unit of the recipe to a carried item; with fill, also lays them out in the working bag.
    void AssignUnits(const Recipe& recipe, bool fill);

    ManagerCraft* _mgCraft = nullptr;
    ManagerInventory* _mgInventory = nullptr;
    ManagerEvent* _mgEvent = nullptr;
    Inventory* _tmpInventory = nullptr;
    World::ItemName _target = World::ItemName::unknown;
    std::map<World::ItemName, float> _usedRes;
    std::map<CraftTag, bool> _nearMachines;
    CraftTag _previewStation = CraftTag::Craft4;
};

} // namespace Engine::Manager
