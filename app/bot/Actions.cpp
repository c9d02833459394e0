#include "app/bot/Actions.h"

#include "app/sim/Sim.h"
#include "game/Engine/Manager/Data/Recipe.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemName.h"
#include "platform/stage/storage/JsonCodec.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Voxmire::Bot
{
namespace
{
using Engine::Manager::CraftTag;
using Engine::Manager::ManagerCraftQuick;
using Engine::Manager::ServiceLocator;

Stage::Json Cell(const glm::ivec3& c) { return Stage::Json::array({c.x, c.y, c.z}); }
Stage::Json Point(const glm::vec3& p) { return Stage::Json::array({p.x, p.y, p.z}); }

const Engine::Manager::Recipe* RecipeOf(const std::string& item)
{
    const auto name = World::ParseItemName(item);
    if (!name || !ServiceLocator::ServiceAvailable<ManagerCraftQuick>()) return nullptr;
    return ServiceLocator::GetService<ManagerCraftQuick>()->GetRecipe(*name);
}

const char* GridOf(CraftTag tag)
{
    switch (tag)
    {
    case CraftTag::Craft4: return "craft4";
    case CraftTag::Furnace: return "Furnace";
    default: return "craft9";
    }
}

// Which tools break which cells faster: stone, ores and furnaces want a pickaxe; the rest the hand.
bool WantsPickaxe(const std::string& type)
{
    return type == "stone" || type == "cobblestone" || IsOre(type) || type == "furnace" || type == "gravel";
}
} // namespace

Actions::Actions(Sim& sim, Summary& summary) : _sim(sim), _summary(summary), _world(sim) {}

Stage::Json Actions::Do(const Stage::Json& command)
{
    Stage::Json result = _sim.Execute(command.dump());
    if (!result.value("ok", false))
    {
        ++_summary.refused;
        if (_summary.firstRefusals.size() < 10)
            _summary.firstRefusals.push_back(command.dump() + " -> " + result.value("error", std::string()));
    }
    return result;
}

const Senses& Actions::Look()
{
    const Stage::Json state = Do({{"cmd", "state"}});
    _senses.Read(state);
    std::map<std::string, float> now;
    for (const char* bag : {"bag8", "bag16", "charEquipments"})
        if (const auto it = _senses.bags.find(bag); it != _senses.bags.end())
            for (const auto& s : it->second)
                if (s.quantity > 0) now[s.item] += s.quantity;
    for (const auto& [item, n] : now)
    {
        const float before = _carried.count(item) ? _carried[item] : 0.0f;
        if (n > before) _summary.gathered[item] += n - before;
    }
    _carried = std::move(now);
    _summary.maxChunks = std::max(_summary.maxChunks, _senses.chunks);
    return _senses;
}

void Actions::Baseline()
{
    // A look whose changes are not pick-ups (crafting moves units between bags and grids).
    const auto gathered = _summary.gathered;
    Look();
    _summary.gathered = gathered;
}

void Actions::Wait(double seconds)
{
    if (seconds > 0) Do({{"cmd", "advance"}, {"seconds", seconds}});
}

void Actions::ReadLog()
{
    const auto result = Do({{"cmd", "log"}});
    _summary.CountLog(result.value("lines", Stage::Json::array()));
}

bool Actions::Hold(const std::string& item)
{
    auto at = _senses.Find(item);
    if (!at) return false;
    if (at->first == "bag16")
    {
        // Into the hot bar's last slot (what was there goes to the backpack's slot).
        Do({{"cmd", "tap"}, {"bag", "bag16"}, {"slot", at->second}});
        const auto r = Do({{"cmd", "tap"}, {"bag", "bag8"}, {"slot", 7}});
        if (r.value("swapping", false)) Do({{"cmd", "tap"}, {"bag", "bag8"}, {"slot", -1}});
        Baseline();
        at = _senses.Find(item);
        if (!at || at->first != "bag8") return false;
    }
    if (_senses.selected != at->second) Do({{"cmd", "select"}, {"slot", at->second}});
    _senses.selected = at->second;
    return true;
}

void Actions::HoldNothing()
{
    if (_senses.selected != -1) Do({{"cmd", "select"}, {"slot", -1}});
    _senses.selected = -1;
}

std::string Actions::BestPickaxe() const
{
    for (const char* p : {"diamond_pickaxe", "iron_pickaxe", "stone_pickaxe", "golden_pickaxe", "wooden_pickaxe"})
        if (_senses.Count(p) > 0) return p;
    return {};
}

std::string Actions::BestSword() const
{
    for (const char* s : {"diamond_sword", "iron_sword", "stone_sword", "golden_sword", "wooden_sword"})
        if (_senses.Count(s) > 0) return s;
    return {};
}

bool Actions::Break(const glm::ivec3& cell, double maxSeconds)
{
    double spent = 0;
    while (spent < maxSeconds)
    {
        if (_world.TypeAt(cell).empty()) return true;
        const auto aim = Do({{"cmd", "aim"}, {"cell", Cell(cell)}});
        if (!aim.value("onBlock", false) && aim.value("object", std::string()).starts_with("Item "))
        {
            // A drop lying in the way of the eye (the one a blow just broke loose, still falling): it flies
            // into the bags within a second or so, then the cell behind it is in sight again.
            Wait(0.5);
            spent += 0.5;
            continue;
        }
        if (!aim.value("onBlock", false) || !aim.contains("cell")) return false;
        const glm::ivec3 on{aim["cell"][0].get<int>(), aim["cell"][1].get<int>(), aim["cell"][2].get<int>()};
        const std::string type = _world.TypeAt(on);
        if (!Diggable(type)) return false;
        const std::string tool = WantsPickaxe(type) ? BestPickaxe() : std::string();
        if (tool.empty())
            HoldNothing();
        else
            Hold(tool);
        Do({{"cmd", "hit"}, {"seconds", 0.5}});
        spent += 0.5;
        if (_world.TypeAt(on).empty())
        {
            ++_summary.broken[type];
            if (on == cell)
            {
                Wait(0.4); // the drop flies to the player
                Look();
                return true;
            }
        }
    }
    Look();
    return _world.TypeAt(cell).empty();
}

bool Actions::PlayerOverlaps(const glm::ivec3& cell) const
{
    const glm::vec3 f = _senses.feet;
    const float r = 0.45f;
    const bool x = f.x + r > static_cast<float>(cell.x) && f.x - r < static_cast<float>(cell.x + 1);
    const bool z = f.z + r > static_cast<float>(cell.z) && f.z - r < static_cast<float>(cell.z + 1);
    const bool y = f.y + 1.9f > static_cast<float>(cell.y) && f.y < static_cast<float>(cell.y + 1);
    return x && y && z;
}

bool Actions::Place(const std::string& item, const glm::ivec3& cell)
{
    if (_world.Solid(cell)) return false;
    if (PlayerOverlaps(cell)) return false;
    static const glm::ivec3 sides[] = {{0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}};
    const float before = _senses.Count(item);
    if (before <= 0) return false;
    for (const auto& side : sides)
    {
        const glm::ivec3 n = cell + side;
        if (!_world.Solid(n)) continue;
        const glm::ivec3 face = -side;
        const auto aim = Do({{"cmd", "aim"}, {"cell", Cell(n)}, {"face", Cell(face)}});
        if (!aim.value("onBlock", false) || !aim.contains("cell")) continue;
        if (glm::ivec3{aim["cell"][0].get<int>(), aim["cell"][1].get<int>(), aim["cell"][2].get<int>()} != n) continue;
        if (!Hold(item)) return false;
        Do({{"cmd", "use"}});
        Baseline();
        if (_senses.Count(item) < before)
        {
            ++_summary.placed[item];
            return true;
        }
    }
    return false;
}

bool Actions::PlaceOn(const std::string& item, const glm::ivec3& ground)
{
    const float before = _senses.Count(item);
    if (before <= 0 || !_world.Solid(ground)) return false;
    const auto aim = Do({{"cmd", "aim"}, {"cell", Cell(ground)}, {"face", Stage::Json::array({0, 1, 0})}});
    if (!aim.value("onBlock", false) || !aim.contains("cell")) return false;
    if (glm::ivec3{aim["cell"][0].get<int>(), aim["cell"][1].get<int>(), aim["cell"][2].get<int>()} != ground) return false;
    if (!Hold(item)) return false;
    Do({{"cmd", "use"}});
    Baseline();
    if (_senses.Count(item) >= before) return false;
    ++_summary.placed[item];
    return true;
}

bool Actions::CanAfford(const std::string& item, std::string* grid) const
{
    const auto* recipe = RecipeOf(item);
    if (recipe == nullptr) return false;
    if (grid) *grid = GridOf(recipe->craftTag);
    for (const auto& [unit, count] : ManagerCraftQuick::MergeResource(*recipe))
    {
        float have = 0;
        if (ManagerCraftQuick::IsSpecialItem(unit))
        {
            // A family's units all come from one member, as the grid is laid out below.
            for (const auto member : ManagerCraftQuick::GeneralItemName(unit))
                have = std::max(have, _senses.Count(World::ToString(member)));
        }
        else
            have = _senses.Count(World::ToString(unit));
        if (have < static_cast<float>(count)) return false;
    }
    return true;
}

bool Actions::Craft(const std::string& item, const std::string& grid, const std::string& prefer)
{
    const auto* recipe = RecipeOf(item);
    if (recipe == nullptr || grid != GridOf(recipe->craftTag)) return false;
    if (!CanAfford(item)) return false;
    Baseline();
    const float before = _senses.Count(item);
    // Each unit of the recipe as a carried item (a family as its best-stocked member).
    std::map<std::string, int> units;
    for (const auto unit : recipe->itemNames)
    {
        std::string name = World::ToString(unit);
        if (ManagerCraftQuick::IsSpecialItem(unit))
        {
            float most = 0;
            for (const auto member : ManagerCraftQuick::GeneralItemName(unit))
                if (_senses.Count(World::ToString(member)) > most)
                {
                    most = _senses.Count(World::ToString(member));
                    name = World::ToString(member);
                }
            for (const auto member : ManagerCraftQuick::GeneralItemName(unit))
                if (!prefer.empty() && World::ToString(member) == prefer && _senses.Count(prefer) > 0) name = prefer;
        }
        ++units[name];
    }
    int gridSlot = 0;
    for (const auto& [name, count] : units)
    {
        int left = count;
        while (left > 0)
        {
            const auto at = _senses.Find(name);
            if (!at) break;
            Do({{"cmd", "tap"}, {"bag", at->first}, {"slot", at->second}});
            Stage::Json tap;
            const int fromSlot = static_cast<int>(std::min<float>(static_cast<float>(left),
                                                                  _senses.bags[at->first][static_cast<std::size_t>(at->second)].quantity));
            for (int i = 0; i < fromSlot; ++i) tap = Do({{"cmd", "tap"}, {"bag", grid}, {"slot", gridSlot++}});
            left -= fromSlot;
            if (tap.value("swapping", false)) Do({{"cmd", "tap"}, {"bag", at->first}, {"slot", at->second}});
            Baseline();
        }
    }
    const auto crafted = Do({{"cmd", "craft"}, {"bag", grid}});
    Baseline();
    ClearGrid(grid);
    const float made = _senses.Count(item) - before;
    if (!crafted.value("crafted", false) || made <= 0) return false;
    _summary.crafted[item] += made;
    _summary.firstCraftedDay.emplace(item, _senses.day);
    return true;
}

bool Actions::Wear(const std::string& item, int slot)
{
    const auto at = _senses.Find(item);
    if (!at) return false;
    Do({{"cmd", "tap"}, {"bag", at->first}, {"slot", at->second}});
    const auto r = Do({{"cmd", "tap"}, {"bag", "charEquipments"}, {"slot", slot}});
    if (r.value("swapping", false)) Do({{"cmd", "tap"}, {"bag", at->first}, {"slot", -1}});
    Baseline();
    return Wearing(item);
}

bool Actions::Wearing(const std::string& item) const
{
    const auto it = _senses.bags.find("charEquipments");
    if (it == _senses.bags.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const Slot& s) { return s.item == item && s.quantity > 0; });
}

void Actions::ClearGrid(const std::string& grid)
{
    const auto it = _senses.bags.find(grid);
    if (it == _senses.bags.end()) return;
    bool moved = false;
    // Every ingredient slot (the last one is the result) back into the bags.
    for (std::size_t i = 0; i + 1 < it->second.size(); ++i)
    {
        if (it->second[i].quantity <= 0) continue;
        const std::string name = it->second[i].item;
        std::optional<std::pair<std::string, int>> into = _senses.Find(name);
        if (!into)
            for (const char* bag : {"bag16", "bag8"})
                for (std::size_t s = 0; s < _senses.bags[bag].size() && !into; ++s)
                    if (_senses.bags[bag][s].quantity <= 0) into = std::make_pair(std::string(bag), static_cast<int>(s));
        if (!into) continue;
        Do({{"cmd", "tap"}, {"bag", grid}, {"slot", static_cast<int>(i)}});
        const auto r = Do({{"cmd", "tap"}, {"bag", into->first}, {"slot", into->second}});
        if (r.value("swapping", false)) Do({{"cmd", "tap"}, {"bag", grid}, {"slot", -1}});
        moved = true;
    }
    if (moved) Baseline();
}

bool Actions::Eat(const std::string& food)
{
    const float before = _senses.Count(food);
    if (before <= 0 || !Hold(food)) return false;
    // Eyes on the sky, so that no creature is under the crosshair.
    Do({{"cmd", "look_at"}, {"at", Point(_senses.Eye() + glm::vec3(0.0f, 5.0f, 0.3f))}});
    Do({{"cmd", "hit"}, {"seconds", 1.7}});
    Baseline();
    if (_senses.Count(food) >= before) return false;
    ++_summary.meals;
    return true;
}

bool Actions::Strike(const Creature& creature)
{
    const std::string sword = BestSword();
    if (sword.empty())
        HoldNothing();
    else
        Hold(sword);
    Do({{"cmd", "look_at"}, {"at", Point(creature.position + glm::vec3(0.0f, 0.6f, 0.0f))}});
    Do({{"cmd", "use"}});
    Look();
    // The same creature is the one of its kind nearest to where it stood (numbers shift as creatures retire).
    const Creature* same = nullptr;
    float nearest = 3.0f;
    for (const auto& c : _senses.creatures)
        if (c.kind == creature.kind && glm::distance(c.position, creature.position) < nearest)
        {
            nearest = glm::distance(c.position, creature.position);
            same = &c;
        }
    if (same != nullptr && same->health >= creature.health) return false;
    ++_summary.fought[creature.kind];
    if (same == nullptr) ++_summary.killed[creature.kind];
    return true;
}

} // namespace Voxmire::Bot
