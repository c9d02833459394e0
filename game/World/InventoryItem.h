// One bag slot: which item, how many, and how worn. The definition is not
// stored; bags rebuild it from the item number once the world has loaded.
// Quantities are whole numbers in practice but kept as floats, as saves hold them.
#pragma once

#include "game/World/ItemVocabulary.h"

#include <cstddef>

namespace World
{

struct InventoryItem
{
    const ItemDefinition* item = nullptr;
    ItemName itemName = ItemName::unknown;
    float quantity = 0;
    float durability = 0;

    InventoryItem() = default;
    explicit InventoryItem(ItemName name) : itemName(name) {}
    InventoryItem(const ItemDefinition* definition, ItemName name, float quantity, float durability)
        : item(definition), itemName(name), quantity(quantity), durability(durability)
    {
    }

    // The shared record handed out for a slot that does not exist (no item, unknown,
    // quantity 0, durability 1). Read-only: nothing can change it through this reference.
    static const InventoryItem& Null();

    // An empty slot: nothing in it, an unknown name, or a name the world did not resolve.
    bool IsEmpty() const;
    void Clear();
    InventoryItem Clone() const { return *this; }
    static void Swap(InventoryItem& a, InventoryItem& b);

    // Slots compare by their definition only; amounts and wear are ignored.
    friend bool operator==(const InventoryItem& a, const InventoryItem& b) { return a.item == b.item; }
    bool Equals(const InventoryItem& other) const { return *this == other; }
    std::size_t GetHashCode() const;

    // The stack limit of a definition, by its type (32 for none).
    static int GetStack(const ItemDefinition* definition);

    // Signed change of the quantity; returns what could not be applied: the overflow
    // of an addition (positive) or the part of a removal that was missing (negative).
    float Quantity(float v);
    float Add(float v) { return Quantity(v); }
    float Remove(float v) { return Quantity(v < 0 ? v : -v); }
};

} // namespace World
