/*
 * Quantity applies a signed change to a slot, capped by the limit that GetStack reads from the
 * slot's definition, and returns the part that did not fit.
 */
#include "game/World/InventoryItem.h"

#include <functional>
#include <utility>

namespace World
{

const InventoryItem& InventoryItem::Null()
{
    static const InventoryItem null(nullptr, ItemName::unknown, 0, 1);
    return null;
}

bool InventoryItem::IsEmpty() const
{
    return !(quantity > 0 && itemName != ItemName::unknown && item != nullptr);
}

void InventoryItem::Clear()
{
    item = nullptr;
    itemName = ItemName::unknown;
    quantity = 0;
    durability = 1;
}

void InventoryItem::Swap(InventoryItem& a, InventoryItem& b)
{
    std::swap(a.item, b.item);
    std::swap(a.itemName, b.itemName);
    std::swap(a.quantity, b.quantity);
    std::swap(a.durability, b.durability);
}

std::size_t InventoryItem::GetHashCode() const
{
    return std::hash<const ItemDefinition*>{}(item);
}

int InventoryItem::GetStack(const ItemDefinition* definition)
{
    if (definition == nullptr) return 32;
    switch (ItemTypeOf(*definition))
    {
    case ItemType::Weapon:
    case ItemType::ArmorHelmet:
    case ItemType::ArmorChestPlate:
    case ItemType::ArmorLeg:
    case ItemType::ArmorBoots:
        return 1;
    case ItemType::Tools:
        switch (ItemNameOf(*definition))
        {
        case ItemName::fishing_rod:
        case ItemName::bow:
        case ItemName::stone_pickaxe:
        case ItemName::golden_pickaxe:
        case ItemName::diamond_pickaxe:
        case ItemName::iron_pickaxe:
            return 1;
        default:
            return 32;
        }
    default:
        return 32;
    }
}

float InventoryItem::Quantity(float v)
{
    if (v <= 0)
    {
        const float r = -v;
        // Removing exactly what is there also empties the slot: 5 with v = -5 returns 0, while 5
        // with v = -8 returns 5 - 8 = -3.
        if (quantity <= r)
        {
            // Taken before Clear, which sets quantity to 0.
            const float missing = quantity - r;
            Clear();
            return missing;
        }
        quantity -= r;
        return 0;
    }
    // A slot without a definition still has a limit of 32: 30 plus 5 gives t = 35, stores 32 and
    // returns 3.
    const auto s = static_cast<float>(GetStack(item));
    const float t = quantity + v;
    if (t - s > 0)
    {
        quantity = s;
        return t - s;
    }
    quantity = t;
    return 0;
}

} // namespace World
