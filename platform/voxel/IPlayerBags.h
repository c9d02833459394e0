// What the voxel world's player asks of the bags that carry its items. The
// game's inventory answers; the hot bar is the "bag8" bag. A slot is read
// as its definition and quantity; adds and pick-ups return what could not
// be taken.
#pragma once

namespace Voxel
{

struct ItemDefinition;

struct BagSlotView
{
    const ItemDefinition* definition = nullptr; // none for an empty slot
    float quantity = 0.0f;
    float durability = 0.0f;
    bool IsEmpty() const { return definition == nullptr || quantity <= 0.0f; }
};

class IPlayerBags
{
public:
    virtual ~IPlayerBags() = default;
    // The hot bar.
    virtual int HotBarSlotCount() const = 0;
    virtual BagSlotView HotBarSlot(int index) const = 0;
    // Takes one unit from a hot-bar slot; an empty view when there was nothing to take.
    virtual BagSlotView ConsumeOne(int index) = 0;
    // Whether the bags have room for at least one unit of the item.
    virtual bool CanAddItem(const ItemDefinition& item) const = 0;
    // A pick-up from the world (hot bar first, then the bag); returns the quantity left over.
    virtual float PickUpItem(const ItemDefinition& item, float quantity) = 0;
    // Adds items (given back, crafted); returns the quantity left over.
    virtual float AddItems(const ItemDefinition& item, float quantity) = 0;
};

} // namespace Voxel
