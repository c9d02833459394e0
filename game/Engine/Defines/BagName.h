// Bag identifiers and the slot counts of the default bags. Each identifier is
// part of a stored key ("Inventory" + id), so the strings never change.
#pragma once

namespace Engine::Defines
{

struct BagName
{
    static constexpr const char* Bag8 = "bag8";                     // the hot-bar
    static constexpr const char* Bag16 = "bag16";                   // the backpack
    static constexpr const char* CharEquipments = "charEquipments"; // helmet, chest plate, leggings, boots
    static constexpr const char* Furnace = "Furnace";               // two ingredients, then the result
    static constexpr const char* Craft4 = "craft4";                 // 2 by 2 grid, then the result
    static constexpr const char* Craft9 = "craft9";                 // 3 by 3 table, then the result
    static constexpr const char* Chest = "chest"; // prefix: "chest" + the chest's decimal id
    static constexpr const char* Tmp = "Tmp";     // prefix of quick crafting's working bags
    static constexpr const char* TmpCraft4 = "TmpCraft4";
    static constexpr const char* TmpCraft9 = "TmpCraft9";
    static constexpr const char* TmpFurnace = "TmpFurnace";
};

struct BagSlot
{
    static constexpr int Bag8 = 8;
    static constexpr int Bag16 = 16;
    static constexpr int CharEquipments = 4;
    static constexpr int Furnace = 3;
    static constexpr int Craft4 = 5;
    static constexpr int Craft9 = 10;
};

} // namespace Engine::Defines
