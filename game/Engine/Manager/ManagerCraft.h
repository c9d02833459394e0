// Holds the recipe list and finds the recipe for the contents of a crafting
// bag. Matching ignores positions: a recipe matches when its station fits, it
// has as many units as the grid, the same sum of item numbers, and every item
// in the grid occurs in it. Families (any planks, log, stone, fuel) get a
// second attempt with the grid's items replaced by their tags. The rule admits
// rare false matches between different multisets of equal sum; the recipe
// list is matched by exactly this rule.
//
// Also the two steps of a crafting station's screen: the preview in the
// bag's last slot, and the craft button. It is the station of the crafting
// grids and the furnace for the bag manager: taking a grid's result crafts.
#pragma once

#include "game/Engine/Manager/Data/AllRecipe.h"
#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/ICraftStation.h"
#include "game/Engine/Manager/IManager.h"

#include <string>
#include <vector>

namespace Engine::Manager
{

class ManagerInventory;

class ManagerCraft : public IManager, public ICraftStation
{
public:
    ~ManagerCraft() override;
    // Reads the recipes and becomes the station of "craft4", "craft9" and "Furnace".
    void Initialize() override;
    // Reads the packaged "Data/RecipeData"; an unreadable list leaves no recipes (and an error line).
    void LoadRecipe();
    const AllRecipe& Recipes() const { return _allRecipe; }

    // The recipe for a crafting bag's slots (its last slot, the result, is left out); none when nothing
    // matches.
    const Recipe* Craft(const std::vector<World::InventoryItem>& inventoryItems,
                        const std::string& bagName) const;
    static std::vector<World::InventoryItem> GetResource(const std::vector<World::InventoryItem>& input);
    static CraftTag GetCraftTag(const std::string& bagName);
    static std::vector<World::ItemName>
    GetSimpleResource(const std::vector<World::InventoryItem>& inventoryItems);
    const Recipe* CheckAndGetRecipe(const std::vector<World::ItemName>& items, CraftTag craftTag) const;
    static bool CanCraft(const Recipe& recipe, CraftTag craftTag);
    static int GetScore(const std::vector<World::ItemName>& items);
    static int GetScore(const Recipe& recipe) { return GetScore(recipe.itemNames); }
    static bool CarefullyCheck(const std::vector<World::ItemName>& items1,
                               const std::vector<World::ItemName>& items2);
    static std::vector<World::ItemName> GetTagList(const std::vector<World::ItemName>& items, bool furnace);
    static World::ItemName GetTagItemName(World::ItemName itemName, bool furnace);
    static bool IsFuel(World::ItemName name);
    static bool IsLog(World::ItemName name);
    static bool IsPlank(World::ItemName name);
    static bool IsStone(World::ItemName name);

    // The station screen's preview: the matching recipe's result in the bag's last slot. True when shown.
    bool ShowPreview(Inventory& bag) const;
    // The station screen's craft button: consumes the grid and hands the result to the player.
    // True when something was crafted.
    bool OnButtonCraftPressed(Inventory& bag) const;

    // ICraftStation: the grid's recipe result; one crafting empties the grid (one unit per filled slot).
    World::InventoryItem ResultOf(const Inventory& bag) const override;
    void ConsumeFor(Inventory& bag) override;

private:
    AllRecipe _allRecipe;
    ManagerInventory* _mgInventory = nullptr;
};

} // namespace Engine::Manager
