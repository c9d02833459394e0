// The result slots of every crafting station (the two grids, the furnace and
// quick crafting's three working bags) under every order of taps that
// involves them, followed by the station's button: no tap makes or destroys
// an item, and a station crafts at most once for one set of ingredients,
// whether its result was taken by a move or by the button.
#include "BagFixture.h"

#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"

#include <map>
#include <sstream>

namespace
{
using Engine::Manager::CraftTag;
using Engine::Manager::ManagerCraft;
using Engine::Manager::ManagerCraftQuick;
using Engine::Manager::ManagerInventory;
using Engine::Manager::ServiceLocator;
using World::ItemName;
using enum World::ItemName;

using Counts = std::map<ItemName, float>;

struct Station
{
    const char* bag;
    bool quick;               // a working bag of quick crafting
    std::vector<ItemName> in; // one crafting's ingredients: a grid's slots from 0, or carried in the backpack
    ItemName result;          // what one crafting makes, and how many
    float makes;
};

// A tap's slot, named by its role.
enum class Role
{
    Result,      // the station's result slot
    Ingredient,  // the station's slot 0
    Stack,       // hot-bar 0: five dirt blocks
    Bow,         // hot-bar 1: a bow
    SameAsMade,  // hot-bar 2: one of what the station makes
    Empty,       // hot-bar 3
};

struct Order
{
    std::vector<Role> taps;
    int gridCrafts;  // craftings in all, taps and button, at a grid with its ingredients laid out
    int quickCrafts; // the same at a working bag with a craftable choice
    int tapCrafts;   // of those, made by the taps themselves (-1: as the stack limit of the result allows)
};

class CraftStationTest : public BagTest
{
protected:
    // A tap as the runner and the screens make it: the bag manager's tap, then a grid's preview.
    void Tap(const std::string& bag, int slot)
    {
        inventory->SelectSlot(bag, slot);
        if (ManagerInventory::IsCraftBag(bag)) ServiceLocator::GetService<ManagerCraft>()->ShowPreview(Bag(bag));
    }
    std::pair<std::string, int> Slot(const Station& s, Role at)
    {
        switch (at)
        {
        case Role::Result: return {s.bag, Engine::Manager::Inventory::DefaultSlotCount(s.bag) - 1};
        case Role::Ingredient: return {s.bag, 0};
        case Role::Stack: return {"bag8", 0};
        case Role::Bow: return {"bag8", 1};
        case Role::SameAsMade: return {"bag8", 2};
        case Role::Empty: return {"bag8", 3};
        }
        return {"", 0};
    }
    // Everything the player has: the bags they carry and wear, the grids' ingredient slots (stored with
    // the player, taken back out at will) and what was thrown; not the result slots, not the working bags.
    Counts Holdings()
    {
        Counts all;
        for (const char* id : {"bag8", "bag16", "charEquipments", "craft4", "craft9", "Furnace"})
        {
            const auto& bag = Bag(id);
            const int kept = ManagerInventory::IsCraftBag(id) ? bag.SlotCount() - 1 : bag.SlotCount();
            for (int i = 0; i < kept; ++i)
                if (const auto& slot = bag.GetInventoryItem(i); slot.quantity > 0) all[slot.itemName] += slot.quantity;
        }
        for (const auto& thrown : player.thrown)
            all[thrown.itemName] += thrown.quantity;
        std::erase_if(all, [](const auto& entry) { return entry.second == 0; });
        return all;
    }
    static std::string Show(const Counts& counts)
    {
        std::ostringstream out;
        for (const auto& [name, quantity] : counts)
            out << ToString(name) << " " << quantity << "; ";
        return out.str();
    }
};

TEST_F(CraftStationTest, ResultSlotsNeverReceiveAndTakingFromThemCraftsOnce)
{
    const Station stations[] = {
        {"craft4", false, {oak_log}, oak_planks, 4},
        {"craft9", false, {cobblestone, cobblestone, stick}, stone_sword, 1},
        {"Furnace", false, {sand, coal}, glass, 1},
        {"TmpCraft4", true, {oak_planks, oak_planks}, stick, 4},
        {"TmpCraft9", true, {oak_planks, oak_planks, stick}, wooden_sword, 1},
        {"TmpFurnace", true, {sand, coal}, glass, 1},
    };
    using enum Role;
    const Order orders[] = {
        {{Stack, Result}, 1, 1, 0},                // a stack moved onto the result slot
        {{Bow, Result}, 1, 1, 0},                  // a bow moved onto the result slot
        {{Result, Empty}, 1, 1, 1},                // the result taken into a free slot: crafting
        {{Result, Bow}, 1, 1, 0},                  // the result swapped with a bow
        {{Result, SameAsMade}, 1, 1, -1},          // the result onto a stack of its kind, when it fits
        {{Result, Ingredient}, 1, 1, 0},           // the result into the station's own grid
        {{Ingredient, Result}, 1, 1, 0},           // an ingredient onto the result slot
        {{Result, Result}, 1, 1, 0},               // the result picked and tapped again
        {{Result, Empty, Result, Empty}, 1, 1, 1}, // taken twice
        {{Stack, Ingredient}, 1, 1, 0},            // a stack onto a filled grid slot, or onto the preview
        {{Ingredient, Empty}, 0, 1, 0},            // an ingredient taken back (a preview's unit is nobody's)
        {{Empty, Result, Empty}, 1, 1, 1},         // an empty slot first, then the result taken
    };

    for (const auto& station : stations)
        for (const bool ingredients : {true, false})
            for (const auto& order : orders)
            {
                std::ostringstream trace;
                trace << station.bag << (ingredients ? " with" : " without") << " ingredients, taps";
                for (Role at : order.taps)
                    trace << " " << Slot(station, at).first << "/" << Slot(station, at).second;
                SCOPED_TRACE(trace.str());

                inventory->PrepareForNewGame();
                player.thrown.clear();
                auto* quick = ServiceLocator::GetService<ManagerCraftQuick>();
                quick->SetNear(CraftTag::Craft9, true);
                quick->SetNear(CraftTag::Furnace, true);
                Put("bag8", 0, dirt_block, 5);
                Put("bag8", 1, bow, 1);
                Put("bag8", 2, station.result, 1);
                if (station.quick)
                {
                    for (int i = 0; ingredients && i < static_cast<int>(station.in.size()); ++i)
                        Put("bag16", i, station.in[i], 1);
                    // Without the ingredients the working bag still shows the recipe, with stand-ins.
                    quick->Preview(station.result);
                }
                else if (ingredients)
                {
                    for (int i = 0; i < static_cast<int>(station.in.size()); ++i)
                        Put(station.bag, i, station.in[i], 1);
                    ServiceLocator::GetService<ManagerCraft>()->ShowPreview(Bag(station.bag));
                }
                const Counts before = Holdings();

                for (Role at : order.taps)
                {
                    const auto [bag, slot] = Slot(station, at);
                    Tap(bag, slot);
                }
                const auto crafted = [&](int crafts)
                {
                    Counts expected = before;
                    for (ItemName unit : station.in)
                        expected[unit] -= static_cast<float>(crafts);
                    expected[station.result] += station.makes * static_cast<float>(crafts);
                    std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
                    return Show(expected);
                };
                const bool fitsOnOne = station.makes + 1 <= World::InventoryItem::GetStack(Def(station.result));
                const int byTaps = !ingredients ? 0 : order.tapCrafts >= 0 ? order.tapCrafts : fitsOnOne ? 1 : 0;
                EXPECT_EQ(Show(Holdings()), crafted(byTaps)) << "after the taps";
                if (station.quick)
                    quick->Craft();
                else
                    ServiceLocator::GetService<ManagerCraft>()->OnButtonCraftPressed(Bag(station.bag));

                const int crafts = !ingredients ? 0 : station.quick ? order.quickCrafts : order.gridCrafts;
                EXPECT_EQ(Show(Holdings()), crafted(crafts)) << "after the button";
                // The result slot shows nothing but what its station makes.
                const auto& shown = Bag(station.bag).GetInventoryItem(Bag(station.bag).SlotCount() - 1);
                if (shown.quantity > 0)
                {
                    EXPECT_EQ(shown.itemName, station.result);
                }
            }
}

} // namespace
