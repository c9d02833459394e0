// The character's armour slots ("charEquipments": helmet, chest plate,
// leggings, boots). Each slot takes only its own armour type (the inventory
// manager's rule); an empty slot shows its placeholder, a filled one the
// item and its picture on the character. Closing the screen after a change
// raises ChangeArmor, so the armour the player wears is read again.
#pragma once

#include "game/Voxmire/UI/UiBagBase.h"

#include <array>

namespace World
{
enum class ItemType : std::int32_t;
}

namespace Voxmire::UI
{

class UiChar : public UiBagBase
{
public:
    std::vector<Stage::Image*> _imgBase;  // placeholders per slot
    std::vector<Stage::Image*> _imgArmor; // the pictures on the character per slot
    // Pictures of each material's helmet, chest plate, leggings and boots.
    std::array<std::string, 4> _armorDiamond, _armorGold, _armorIron;
    bool _dirty = false;
    std::vector<World::ItemType> _itemTypeDefines;

    UiChar();
    // Binds the slots of grid and the pictures "Armor0".."Armor3" below preview.
    void BindGrid(Stage::GameObject& grid, Stage::GameObject* preview);

    void OnDisable() override;
    void RefreshAllItem() override;
    void UpdateItem(const World::InventoryItem& item, int index) override;
    void SelectItem(int index) override;
    // The picture on the character for an armour item; "" (and "have no " + its name logged) for others.
    std::string PreviewOf(const World::InventoryItem& item) const;
};

} // namespace Voxmire::UI
