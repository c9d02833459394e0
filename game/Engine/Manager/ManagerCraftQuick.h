// Quick crafting: the player picks a result from a menu instead of laying
// units out in a grid. The recipe's ingredients come from the hot-bar and the
// backpack together, and its station must be in reach (the 2 by 2 grid always
// is; the table and the furnace when one is placed within 10 units).
//
// A preview assigns every ingredient unit to a concrete item the player
// carries, family members in their fixed order; crafting delivers the result,
// then takes exactly the assigned units.
//
// The working bags ("Tmp" + station) only show the preview; their result
// slot is this manager's station for the bag manager, so taking from it is
// quick crafting. The choice belongs to the game it was made in: after a new
// game nothing is crafted until the player chooses again. The working bag is
// kept by its id, never by a pointer, since a new game deletes it.
#pragma once

#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/ICraftStation.h"
#include "game/Engine/Manager/IManager.h"

#include <map>
#include <string>
#include <vector>

namespace Engine::Manager
{

class ManagerCraft;
class ManagerInventory;
class ManagerEvent;
struct Recipe;

class ManagerCraftQuick : public IManager, public ICraftStation
{
public:
    static constexpr float MachineReach = 10.0f;

    ~ManagerCraftQuick() override;
    // Fetches the managers and becomes the station of the three working bags.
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

    // The chosen result, unknown when none was chosen in this game.
    World::ItemName Target() const;
    const std::map<World::ItemName, float>& UsedResources() const { return _usedRes; }
    // The working bag of the last preview, looked up by its id (none when this game has not made it).
    Inventory* TmpInventory() const;
    // The station whose grid the last preview used (the popup shows that grid).
    CraftTag PreviewStation() const { return _previewStation; }
    bool IsNear(CraftTag station) const;
    void SetNear(CraftTag station, bool near) { _nearMachines[station] = near; }

    // ICraftStation: the chosen result, at the working bag of its preview, while it can be crafted.
    World::InventoryItem ResultOf(const Inventory& bag) const override;
    void ConsumeFor(Inventory& bag) override;

private:
    // A choice stands when it was made in this game and can be crafted now.
    bool ChoiceStands() const;
    // Takes the units the bags hold now for the target, by the preview's assignment; clears the choice
    // and the working bag.
    void TakeIngredients(const Recipe& recipe);
    // How much of an item (or a tag's family) the hot-bar and the backpack hold together.
    float Available(World::ItemName item) const;
    // Assigns every unit of the recipe to a carried item; with fill, also lays them out in the working bag.
    void AssignUnits(const Recipe& recipe, bool fill);

    ManagerCraft* _mgCraft = nullptr;
    ManagerInventory* _mgInventory = nullptr;
    ManagerEvent* _mgEvent = nullptr;
    std::string _tmpInventoryId;
    World::ItemName _target = World::ItemName::unknown;
    int _targetGame = 0;
    std::map<World::ItemName, float> _usedRes;
    std::map<CraftTag, bool> _nearMachines;
    CraftTag _previewStation = CraftTag::Craft4;
};

} // namespace Engine::Manager
