/*
 * Keeps the hot-bar selection and forwards bag operations to the game's bags, which the player
 * does not own. Without bags, reads give an empty view or a refusal, and adding hands the whole
 * quantity back as left over. Operations that may change the bags raise onInventoryDisplay
 * afterwards.
 */
#include "platform/voxel/VoxelPlayer.h"

#include "platform/stage/scene/Transform.h"
#include "platform/voxel/ItemDefinition.h"

namespace Voxel
{

glm::vec3 VoxelPlayer::Position() const { return _body ? _body->Position() : glm::vec3(0.0f); }

void VoxelPlayer::SetSelectedItemIndex(int index)
{
    const int count = _bags ? _bags->HotBarSlotCount() : 0;
    _selected = index >= 0 && index < count ? index : -1;
}

BagSlotView VoxelPlayer::GetSelectedItem() const
{
    // The slot is checked again at use, because SetBags may have brought bags with a smaller hot
    // bar since it was selected.
    if (_bags == nullptr || _selected < 0 || _selected >= _bags->HotBarSlotCount()) return {};
    return _bags->HotBarSlot(_selected);
}

int VoxelPlayer::GetHitDamage() const
{
    const BagSlotView slot = GetSelectedItem();
    if (slot.IsEmpty()) return 1;
    return slot.definition->blockDamage < 2 ? 1 : slot.definition->blockDamage;
}

BagSlotView VoxelPlayer::ConsumeItem()
{
    if (_bags == nullptr || _selected < 0 || _selected >= _bags->HotBarSlotCount()) return {};
    BagSlotView taken = _bags->ConsumeOne(_selected);
    if (!taken.IsEmpty()) RefreshInventoryDisplay();
    return taken;
}

bool VoxelPlayer::CanAddItem(const ItemDefinition& item) const { return _bags != nullptr && _bags->CanAddItem(item); }

float VoxelPlayer::PickUpItem(const ItemDefinition& item, float quantity)
{
    if (_bags == nullptr) return quantity;
    const float left = _bags->PickUpItem(item, quantity);
    RefreshInventoryDisplay();
    return left;
}

float VoxelPlayer::AddItem(const ItemDefinition& item, float quantity)
{
    if (_bags == nullptr) return quantity;
    const float left = _bags->AddItems(item, quantity);
    RefreshInventoryDisplay();
    return left;
}

} // namespace Voxel
