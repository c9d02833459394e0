// The stored part of a bag: its slot count and one record per slot.
//
// Stored form: {"slot": n, "inventoryItems": [{"itemName": i, "quantity": q,
// "durability": d}, ...]}, members in exactly that order. The definition
// reference is never written. Reading is careful: stored settings are outside
// input, so text that is not this form still yields a usable list and a
// description of what was wrong.
#pragma once

#include "game/World/InventoryItem.h"
#include "platform/stage/storage/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Manager
{

struct ListItem
{
    int slot = 0;
    std::vector<World::InventoryItem> inventoryItems;

    ListItem() = default;
    // slots records, each unknown, quantity 0, durability 0, no definition.
    explicit ListItem(int slots);

    Stage::Json ToJson() const;
    std::string ToText() const;

    // Reads the stored form. problem is left empty when the text was read as written;
    // otherwise it says what was wrong, and the list holds whatever could be read
    // (fallbackSlots empty slots when nothing could).
    static ListItem FromText(std::string_view text, int fallbackSlots, std::string& problem);
};

} // namespace Engine::Manager
