// The voxel world's player object: the hot-bar selection over the bags, the
// hit values (delay between hits, reach, damage radius, damage to blocks),
// and the bag operations, forwarded to the game's bags. The inventory
// display listens to onInventoryDisplay and redraws when it is raised.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/voxel/IPlayerBags.h"

#include <glm/vec3.hpp>

namespace Stage
{
class Transform;
}

namespace Voxel
{

class VoxelPlayer
{
public:
    explicit VoxelPlayer(IPlayerBags* bags = nullptr) : _bags(bags) {}

    void SetBags(IPlayerBags* bags) { _bags = bags; }
    IPlayerBags* Bags() const { return _bags; }
    // Where the player stands (the character's transform); the origin without one.
    void SetBody(Stage::Transform* body) { _body = body; }
    glm::vec3 Position() const;

    // Minimum seconds between two hits; reach of a hit; radius of the cells a hit damages.
    float hitDelay = 0.25f;
    float hitRange = 5.0f;
    float hitDamageRadius = 0.0f;

    int GetSelectedItemIndex() const { return _selected; }
    // -1 for none; an index outside the hot bar selects nothing.
    void SetSelectedItemIndex(int index);
    BagSlotView GetSelectedItem() const;
    // Damage to blocks: the selected item's block damage, values below 2 counting as 1; 1 without one.
    int GetHitDamage() const;

    // Takes one unit of the selected item; an empty view when nothing is selected or left.
    BagSlotView ConsumeItem();
    bool CanAddItem(const ItemDefinition& item) const;
    float PickUpItem(const ItemDefinition& item, float quantity);
    float AddItem(const ItemDefinition& item, float quantity);

    // Asks the inventory display to redraw.
    void RefreshInventoryDisplay() { onInventoryDisplay.Invoke(); }
    Stage::Event<void()> onInventoryDisplay;

private:
    IPlayerBags* _bags;
    Stage::Transform* _body = nullptr;
    int _selected = -1;
};

} // namespace Voxel
