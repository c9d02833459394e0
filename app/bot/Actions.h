// The automatic player's hands: every change it makes to the game goes through
// one of the runner's commands (aim, hit, use, select, tap, craft, look_at,
// move, button, advance, raise), exactly as a script would send them; the game
// decides what happens. Each action is bounded in time and says whether it
// got what it wanted; the counts of what came of it go to the summary.
#pragma once

#include "app/bot/Senses.h"
#include "app/bot/Summary.h"

#include <glm/vec3.hpp>
#include <map>
#include <string>

namespace Voxmire
{
class Sim;
}

namespace Voxmire::Bot
{

class Actions
{
public:
    Actions(Sim& sim, Summary& summary);

    // Runs one runner command; a result without "ok" true is counted and returned as it is.
    Stage::Json Do(const Stage::Json& command);
    bool Ok(const Stage::Json& command) { return Do(command).value("ok", false); }

    // A fresh snapshot; what came into the bags since the last one (outside crafting) counts as gathered.
    const Senses& Look();
    const Senses& Now() const { return _senses; }
    const WorldView& World() const { return _world; }

    // Lets time run with the pad and buttons let go.
    void Wait(double seconds);
    // Takes the log lines written since the last call into the summary.
    void ReadLog();

    // The item in hand: moved from the backpack into the hot bar first when it is only there.
    bool Hold(const std::string& item);
    void HoldNothing();
    // The best pickaxe carried ("" for none).
    std::string BestPickaxe() const;
    std::string BestSword() const;

    // Breaks the cell by hitting it (what stands in the way is broken first); false when out of reach.
    bool Break(const glm::ivec3& cell, double maxSeconds = 12.0);
    // Places the item into the empty cell against one of its solid neighbours.
    bool Place(const std::string& item, const glm::ivec3& cell);
    // Places the item on top of a solid cell, aiming at its upper face.
    bool PlaceOn(const std::string& item, const glm::ivec3& ground);
    // Lays the recipe of the item out on the grid ("craft4", "craft9", "Furnace") by taps and crafts it. A unit
    // that a family fills (the fuel, the planks) comes from `prefer` when that is a member carried, else from the
    // best-stocked member.
    bool Craft(const std::string& item, const std::string& grid, const std::string& prefer = {});
    // Puts on a piece of armour carried into its equipment slot (0 helmet, 1 chest, 2 legs, 3 feet).
    bool Wear(const std::string& item, int slot);
    // Whether the piece is worn.
    bool Wearing(const std::string& item) const;
    // Whether the carried items are enough for the item's recipe (and which grid it needs).
    bool CanAfford(const std::string& item, std::string* grid = nullptr) const;
    // Eats one unit of a food carried.
    bool Eat(const std::string& food);
    // A blow on a creature in reach with what is in hand; true when it was struck.
    bool Strike(const Creature& creature);

private:
    bool PlayerOverlaps(const glm::ivec3& cell) const;
    void Baseline();
    void ClearGrid(const std::string& grid);

    Sim& _sim;
    Summary& _summary;
    Senses _senses;
    WorldView _world;
    std::map<std::string, float> _carried; // what the bags held at the last look
};

} // namespace Voxmire::Bot
