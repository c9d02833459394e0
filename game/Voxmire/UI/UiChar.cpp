/*
 * Draws worn armour twice: as an icon in its slot and as a picture on the character. Taps pass
 * through SelectItem, which notes in _dirty that something may have changed, to the shared move
 * logic of UiBagBase. Each redraw first restores the placeholders and then lets UpdateItem replace
 * those of filled slots. When the view is disabled, a set _dirty becomes one ChangeArmor event.
 */
#include "game/Voxmire/UI/UiChar.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/World/InventoryItem.h"
#include "game/World/ItemName.h"
#include "game/World/ItemType.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/ui/Image.h"

namespace Voxmire::UI
{
using World::ItemName;

UiChar::UiChar()
    : _itemTypeDefines{World::ItemType::ArmorHelmet, World::ItemType::ArmorChestPlate, World::ItemType::ArmorLeg,
                       World::ItemType::ArmorBoots}
{
}

void UiChar::BindGrid(Stage::GameObject& grid, Stage::GameObject* preview)
{
    UiBagBase::BindGrid(grid);
    _imgBase.clear();
    _imgArmor.clear();
    for (std::size_t i = 0; i < _slots.size(); ++i)
    {
        _imgBase.push_back(FindWidget<Stage::Image>(*_slots[i], "Base"));
        // Without a preview, or with a picture missing, the entry is null; the list keeps one
        // entry per slot so the index still matches.
        _imgArmor.push_back(preview ? FindWidget<Stage::Image>(*preview, "Armor" + std::to_string(i)) : nullptr);
    }
}

void UiChar::OnDisable()
{
    // The base class cancels a pending pick first, so ChangeArmor goes out after that.
    UiBagBase::OnDisable();
    if (!_dirty) return;
    _dirty = false;
    if (_mgEvent) _mgEvent->DispatcherListener(Engine::Manager::MyEventID::ChangeArmor);
}

void UiChar::RefreshAllItem()
{
    UiBagBase::RefreshAllItem();
    for (auto* base : _imgBase)
        if (base) base->SetEnabled(true);
}

void UiChar::UpdateItem(const World::InventoryItem& item, int index)
{
    UiBagBase::UpdateItem(item, index);
    // The range check in the base method only ends that method, so it is repeated here.
    if (index < 0 || index >= static_cast<int>(_slots.size())) return;
    const auto i = static_cast<std::size_t>(index);
    Stage::Image* base = i < _imgBase.size() ? _imgBase[i] : nullptr;
    Stage::Image* armor = i < _imgArmor.size() ? _imgArmor[i] : nullptr;
    if (item.IsEmpty())
    {
        if (base) base->SetEnabled(true);
        if (armor) armor->SetEnabled(false);
        return;
    }
    if (base) base->SetEnabled(false);
    if (armor)
    {
        // An iron helmet in slot 0 hides that slot's Base and puts _armorIron[0] on Armor0; an
        // item without a picture hides Armor0.
        const std::string picture = PreviewOf(item);
        armor->sprite = picture;
        armor->SetEnabled(!picture.empty());
    }
}

std::string UiChar::PreviewOf(const World::InventoryItem& item) const
{
    switch (item.itemName)
    {
    case ItemName::iron_helmet: return _armorIron[0];
    case ItemName::iron_chestplate: return _armorIron[1];
    case ItemName::iron_leggings: return _armorIron[2];
    case ItemName::iron_boots: return _armorIron[3];
    case ItemName::golden_helmet: return _armorGold[0];
    case ItemName::golden_chestplate: return _armorGold[1];
    case ItemName::golden_leggings: return _armorGold[2];
    case ItemName::golden_boots: return _armorGold[3];
    case ItemName::diamond_helmet: return _armorDiamond[0];
    case ItemName::diamond_chestplate: return _armorDiamond[1];
    case ItemName::diamond_leggings: return _armorDiamond[2];
    case ItemName::diamond_boots: return _armorDiamond[3];
    default: break;
    }
    Stage::Log::Error("have no " + World::ToString(item.itemName));
    return "";
}

void UiChar::SelectItem(int index)
{
    // Set on every tap, including one that only picks or cancels, so the event can follow without
    // any move.
    _dirty = true;
    // The armour rule (each slot takes only its own type) is the inventory manager's tap.
    UiBagBase::SelectItem(index);
}

} // namespace Voxmire::UI
