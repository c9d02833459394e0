#include "app/bot/Planner.h"

#include "platform/stage/storage/JsonCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Voxmire::Bot
{
namespace
{
Stage::Json Point(const glm::vec3& p) { return Stage::Json::array({p.x, p.y, p.z}); }
glm::vec3 Centre(const glm::ivec3& c) { return glm::vec3(c) + glm::vec3(0.5f, 0.0f, 0.5f); }

const char* const Logs[] = {"oak_log", "birch_log", "spruce_log", "jungle_log", "acacia_log", "dark_log"};
const char* const Foods[] = {"cooked_porkchop", "cooked_chicken", "cooked_bread", "cooked_cod", "apple"};
const char* const RawFoods[] = {"raw_porkchop", "raw_chicken", "raw_cod"};
const char* const Animals[] = {"Pig", "Chicken", "Cow", "Sheep"};
// In the order of the equipment slots: head, chest, legs, feet.
const char* const IronArmour[] = {"iron_helmet", "iron_chestplate", "iron_leggings", "iron_boots"};

bool IsIronOre(const std::string& type) { return type == "iron_ore"; }

std::string PlanksOf(const std::string& log) { return log.substr(0, log.size() - 4) + "_planks"; }

// The hut's ring around its centre: the corners first (nothing yet stands between them and the eye), then the
// sides; the last one is the doorway.
constexpr glm::ivec2 Ring[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 1}, {-1, 0}, {1, 0}, {0, -1}};
constexpr glm::ivec2 Doorway{0, -1};
constexpr int MineDepth = 16;
// The night shaft under the hut: from the ground around, a blow reaches four units.
constexpr int CellarDepth = 6;

int Placed(const Summary& summary)
{
    int n = 0;
    for (const auto& [item, count] : summary.placed) n += count;
    return n;
}

bool IsLeafOrLog(const std::string& type) { return IsLog(type) || type.ends_with("_leaves"); }
} // namespace

Planner::Planner(Actions& actions, Summary& summary) : _a(actions), _summary(summary), _walk(actions) {}

void Planner::Take(const char* goal)
{
    ++_summary.goals[goal];
    // VOXMIRE_BOT_TRACE=1: one line a goal on standard error (the clock, health, hunger, where).
    static const bool trace = std::getenv("VOXMIRE_BOT_TRACE") != nullptr;
    if (!trace) return;
    const Senses& s = _a.Now();
    std::fprintf(stderr, "bot: day %d %05.2f h health %.0f hunger %.0f at (%.1f, %.1f, %.1f): %s\n", s.day,
                 static_cast<double>(s.timeOfDay), static_cast<double>(s.health), static_cast<double>(s.hunger),
                 static_cast<double>(s.feet.x), static_cast<double>(s.feet.y), static_cast<double>(s.feet.z), goal);
}

void Planner::Start()
{
    _home = CellOf(_a.Look().feet);
    FindSite(CellOf(_a.Now().feet));
}

void Planner::FindSite(const glm::ivec3& start)
{
    const auto& world = _a.World();
    // The flat ground nearest the start with five by five cells of room (the hut and its stations).
    for (int radius = 0; radius <= 20; ++radius)
    {
        std::optional<glm::ivec3> best;
        for (int dx = -radius; dx <= radius && !best; ++dx)
            for (int dz = -radius; dz <= radius && !best; ++dz)
            {
                if (std::max(std::abs(dx), std::abs(dz)) != radius) continue;
                const int x = start.x + dx, z = start.z + dz;
                const auto g = world.Ground(x, z, start.y + 8, 30);
                if (!g) continue;
                bool flat = true;
                for (int ax = -2; ax <= 2 && flat; ++ax)
                    for (int az = -2; az <= 2 && flat; ++az)
                    {
                        const auto h = world.Ground(x + ax, z + az, *g + 4, 8);
                        if (!h || *h != *g) flat = false;
                        else if (IsLeafOrLog(world.TypeAt({x + ax, *g, z + az})) || world.Liquid({x + ax, *g, z + az}))
                            flat = false;
                        for (int y = 1; y <= 3 && flat; ++y)
                            if (!world.TypeAt({x + ax, *g + y, z + az}).empty()) flat = false;
                    }
                if (flat) best = glm::ivec3(x, *g + 1, z);
            }
        if (best)
        {
            if (*best != _home)
            {
                // A new home: its mine starts afresh beside it.
                _mineStep = 0;
                _mineDirection = 0;
            }
            _home = *best;
            break;
        }
    }
}

void Planner::Step()
{
    const double before = _a.Look().gameTime;
    Decide();
    // A goal that got nowhere without letting time pass would be taken up again at once, forever: time goes on.
    if (_a.Look().gameTime - before < 0.05)
    {
        ++_summary.idle;
        _a.Wait(0.5);
    }
}

void Planner::Decide()
{
    const Senses& s = _a.Now();
    if (Revive() || AnswerPopup() || Defend() || EatIfHungry()) return;
    // Nothing to eat and the bar going down: food first (by day; at night only when starving).
    const bool raw = s.Count("raw_porkchop") + s.Count("raw_chicken") + s.Count("raw_cod") > 0;
    if (Food().empty() && !raw && !_burrow && (s.hunger <= 4 || (s.hunger <= 12 && !s.Evening())) && Hunt()) return;
    // Starving down the night's shaft with nothing to eat: out, to cook what it carries or after an animal in
    // sight, rather than starve there (the rule above then hunts, the shaft being left).
    if (_burrow && Food().empty() && s.hunger <= 0 && s.health <= 10 && (raw || PreyInSight()))
    {
        ClimbOut();
        if (raw) Cook();
        return;
    }
    if (s.Evening())
    {
        Shelter();
        return;
    }
    if (ClimbOut() || LeaveHome()) return;
    if (Cook()) return;
    if (CraftNext()) return;
    if (!_shelter && !Door().empty() && BuildShelter()) return;
    const float blocks = s.Count("cobblestone") + s.Count("dirt_block") + s.Count("stone");
    // With the furnace standing and no iron pickaxe yet, the mine comes before more wood (but for the little
    // that sticks and fuel need).
    const std::string pickaxe = _a.BestPickaxe();
    const bool wantIron = _furnace && !pickaxe.empty() && pickaxe != "wooden_pickaxe" && pickaxe != "iron_pickaxe" &&
                          pickaxe != "diamond_pickaxe";
    if (wantIron && Wood() >= 4 && Mine(1000)) return;
    if (Wood() < 14 && GatherWood()) return;
    if (blocks < 32 && Mine(32)) return;
    if (Food().empty() && Hunt()) return;
    // Everything to hand: more ore below, more wood above, in turns.
    if ((_summary.goals["mine"] + _summary.goals["wood"]) % 3 != 0 ? Mine(1000) : GatherWood()) return;
    Take("rest");
    _a.Wait(2.0);
}

bool Planner::Revive()
{
    if (!_a.Now().Dead()) return false;
    Take("revive");
    ++_summary.deaths;
    // What the continue popup's countdown does when it runs out: the free revival at home.
    _a.Wait(1.0);
    _a.Do({{"cmd", "raise"}, {"event", "ReviveFree"}});
    _burrow.reset(); // revived at home, out of any shaft
    _a.Wait(3.0);
    _a.Look();
    return true;
}

bool Planner::Attend() { return Revive() || AnswerPopup(); }

void Planner::Finish()
{
    for (int tries = 0; tries < 5 && !_a.Look().popups.empty(); ++tries)
        if (!AnswerPopup()) _a.Wait(1.0);
}

bool Planner::AnswerPopup()
{
    // A popup stops the game's time while it is open: the one on top is answered as a player would.
    const Senses& s = _a.Now();
    if (s.popups.empty()) return false;
    const std::string& top = s.popups.back();
    auto offers = [&](const char* button)
    { return std::find(s.topButtons.begin(), s.topButtons.end(), button) != s.topButtons.end(); };
    // The night's reward: the free claim. Anything else: its close button.
    const char* button = top == "PopupVictory" && offers("ButtonClaim") ? "ButtonClaim"
                         : offers("BtnClose")                            ? "BtnClose"
                         : offers("ButtonClose")                         ? "ButtonClose"
                                                                         : nullptr;
    if (button == nullptr) return false; // the continue popup: its countdown runs while time is let go on
    Take("popup");
    ++_summary.popups[top];
    _a.Do({{"cmd", "press"}, {"popup", top}, {"button", button}});
    _a.Wait(0.5);
    _a.Look();
    return true;
}

bool Planner::Defend()
{
    const Senses& s = _a.Now();
    const Creature* nearest = nullptr;
    float distance = 3.2f;
    for (const auto& c : s.creatures)
        if (c.hostile && glm::distance(c.position, s.feet) < distance)
        {
            distance = glm::distance(c.position, s.feet);
            nearest = &c;
        }
    if (nearest == nullptr) return false;
    Take("fight");
    const Creature target = *nearest;
    for (int blow = 0; blow < 4; ++blow)
    {
        if (!_a.Strike(target)) break;
        _a.Wait(0.3);
    }
    _a.Wait(0.3);
    return true;
}

std::string Planner::Food() const
{
    for (const char* f : Foods)
        if (_a.Now().Count(f) > 0) return f;
    return {};
}

bool Planner::EatIfHungry()
{
    const Senses& s = _a.Now();
    const bool hungry = s.hunger <= 14 || (s.hunger < 18 && s.health < s.maxHealth - 4);
    if (!hungry) return false;
    const std::string food = Food();
    if (food.empty()) return false;
    Take("eat");
    _a.Eat(food);
    return true;
}

std::string Planner::Door() const
{
    for (const auto& [bag, slots] : _a.Now().bags)
        if (bag == "bag8" || bag == "bag16")
            for (const auto& slot : slots)
                if (slot.quantity > 0 && slot.item.ends_with("_door")) return slot.item;
    return {};
}

int Planner::Wood() const
{
    float wood = 0;
    for (const char* log : Logs) wood += 4 * _a.Now().Count(log) + _a.Now().Count(PlanksOf(log));
    return static_cast<int>(wood);
}

std::string Planner::BuildingBlock() const
{
    std::string best;
    float most = 0;
    for (const char* block : {"dirt_block", "cobblestone", "stone", "sand", "gravel"})
    {
        // Cobblestone is kept for tools and the furnace until the furnace stands.
        const float spare = _a.Now().Count(block) - (std::string(block) == "cobblestone" && !_furnace ? 13.0f : 0.0f);
        if (spare > most)
        {
            most = spare;
            best = block;
        }
    }
    return best;
}

bool Planner::Planks(int wanted)
{
    for (int tries = 0; tries < 8; ++tries)
    {
        float planks = 0;
        for (const char* log : Logs) planks = std::max(planks, _a.Now().Count(PlanksOf(log)));
        if (planks >= static_cast<float>(wanted)) return true;
        std::string log;
        for (const char* l : Logs)
            if (_a.Now().Count(l) > 0) log = l;
        if (log.empty() || !_a.Craft(PlanksOf(log), "craft4")) return false;
    }
    return false;
}

bool Planner::NearStation(const std::string& grid)
{
    if (grid == "craft4") return true;
    const auto& at = grid == "craft9" ? _table : _furnace;
    if (!at) return false;
    // The stations answer within ten units; walk well inside that.
    if (glm::distance(*at, _a.Now().feet) < 6.0f) return true;
    ClimbMine();
    _walk.WalkTo(*at, 3.0f, 30.0);
    return glm::distance(*at, _a.Look().feet) < 9.0f;
}

bool Planner::CraftAt(const std::string& item, const std::string& prefer)
{
    std::string grid;
    if (!_a.CanAfford(item, &grid) || !NearStation(grid)) return false;
    return _a.Craft(item, grid, prefer);
}

bool Planner::PlaceStation(const std::string& item, const glm::ivec3& ground, std::optional<glm::vec3>& at)
{
    if (_a.Now().Count(item) <= 0) return false;
    // From the side away from the hut: once its ring stands, the ground beside it is out of sight from inside.
    glm::vec3 away(static_cast<float>(ground.x - _home.x), 0.0f, static_cast<float>(ground.z - _home.z));
    if (glm::length(away) > 0.1f) away = glm::normalize(away);
    _walk.WalkTo(Centre(ground) + away * 1.6f, 0.8f, 20.0);
    _a.Look();
    if (!_a.PlaceOn(item, ground)) return false;
    at = Centre(ground) + glm::vec3(0.0f, 1.0f, 0.0f);
    return true;
}

bool Planner::CraftNext()
{
    const Senses& s = _a.Now();
    // The crafting table, then the rest at it.
    if (!_table)
    {
        if (s.Count("crafting_table") <= 0)
        {
            if (!Planks(4)) return false;
            Take("craft");
            if (!_a.Craft("crafting_table", "craft4")) return false;
        }
        Take("place station");
        return PlaceStation("crafting_table", _home + glm::ivec3(2, -1, 1), _table);
    }
    if (s.Count("stick") < 2 && Wood() >= 2)
    {
        Take("craft");
        return Planks(2) && _a.Craft("stick", "craft4");
    }
    if (_summary.crafted["wooden_pickaxe"] <= 0 && s.Count("stick") >= 2 && Planks(3))
    {
        Take("craft");
        return CraftAt("wooden_pickaxe");
    }
    if (!_shelter && Door().empty() && Wood() >= 6)
    {
        Take("craft");
        for (const char* log : Logs)
        {
            const std::string planks = PlanksOf(log);
            if (s.Count(planks) >= 6) return CraftAt(planks.substr(0, planks.size() - 7) + "_door");
        }
        return Planks(6);
    }
    const float cobble = s.Count("cobblestone") + s.Count("stone");
    const std::string pickaxe = _a.BestPickaxe();
    if ((pickaxe.empty() || pickaxe == "wooden_pickaxe") && cobble >= 3 && s.Count("stick") >= 2)
    {
        Take("craft");
        return CraftAt("stone_pickaxe");
    }
    // A stone pickaxe wears out in a few dozen blocks: while at the table anyway, spares for the mine (so that
    // one worn out down there is not a walk back up).
    const bool ironPickaxe = pickaxe == "iron_pickaxe" || pickaxe == "diamond_pickaxe";
    if (!ironPickaxe && _furnace && s.Count("stone_pickaxe") < 3 && glm::distance(*_table, s.feet) < 6.0f &&
        s.Count("cobblestone") >= 3 && (s.Count("stick") >= 2 || Wood() >= 2))
    {
        Take("craft");
        if (s.Count("stick") < 2 && !(Planks(2) && _a.Craft("stick", "craft4"))) return false;
        return CraftAt("stone_pickaxe");
    }
    const std::string sword = _a.BestSword();
    if ((sword.empty() || sword == "wooden_sword") && cobble >= 2 && s.Count("stick") >= 1)
    {
        Take("craft");
        return CraftAt("stone_sword");
    }
    if (!_furnace)
    {
        if (s.Count("furnace") <= 0 && s.Count("cobblestone") >= 8)
        {
            Take("craft");
            return CraftAt("furnace");
        }
        if (s.Count("furnace") > 0)
        {
            Take("place station");
            return PlaceStation("furnace", _home + glm::ivec3(2, -1, -1), _furnace);
        }
        return false;
    }
    if (s.Count("iron_ore") > 0 && (s.Count("coal") > 0 || Wood() >= 1))
    {
        // Coal is the fuel when there is any (planks only without it).
        Take("smelt");
        // All the ore carried, one ingot a lump of fuel, while at the furnace.
        bool smelted = false;
        for (int n = 0; n < 16 && s.Count("iron_ore") > 0; ++n)
        {
            if (s.Count("coal") <= 0 && !Planks(1)) break;
            if (!CraftAt("iron_ingot", "coal")) break;
            smelted = true;
        }
        // At the stations anyway: the iron pickaxe as soon as the ingots are there for it.
        if (smelted && s.Count("iron_ingot") >= 3 && pickaxe != "iron_pickaxe" && pickaxe != "diamond_pickaxe")
        {
            if (s.Count("stick") < 2 && Planks(2)) _a.Craft("stick", "craft4");
            CraftAt("iron_pickaxe");
        }
        return smelted;
    }
    // Torches from coal, but not the last lump while iron is still to be smelted.
    if (s.Count("torch") < 4 && s.Count("coal") > (ironPickaxe ? 0 : 1) && s.Count("stick") >= 1)
    {
        Take("craft");
        return _a.Craft("torch", "craft4");
    }
    const float ingots = s.Count("iron_ingot");
    if (pickaxe != "iron_pickaxe" && pickaxe != "diamond_pickaxe" && ingots >= 3 && s.Count("stick") >= 2)
    {
        Take("craft");
        return CraftAt("iron_pickaxe");
    }
    if (ironPickaxe && sword != "iron_sword" && sword != "diamond_sword" && ingots >= 2 && s.Count("stick") >= 1)
    {
        Take("craft");
        return CraftAt("iron_sword");
    }
    // The iron suit, a piece as soon as the ingots are there for it, and put on.
    for (int slot = 0; slot < 4 && ironPickaxe; ++slot)
    {
        const char* piece = IronArmour[slot];
        if (_a.Wearing(piece)) continue;
        if (s.Count(piece) > 0)
        {
            Take("wear");
            return _a.Wear(piece, slot);
        }
        if (_a.CanAfford(piece))
        {
            Take("craft");
            return CraftAt(piece);
        }
    }
    return false;
}

bool Planner::Cook()
{
    if (!_furnace || Wood() < 1) return false;
    for (const char* raw : RawFoods)
        if (_a.Now().Count(raw) > 0)
        {
            Take("cook");
            Planks(1);
            return CraftAt(std::string("cooked_") + (raw + 4));
        }
    return false;
}

bool Planner::AtHome() const
{
    const glm::vec3 centre = Centre(_home);
    const glm::vec3 feet = _a.Now().feet;
    // On the hut's floor, or down its shaft.
    return glm::length(glm::vec2(centre.x - feet.x, centre.z - feet.z)) < 0.45f &&
           feet.y > centre.y - static_cast<float>(CellarDepth) - 1.5f && feet.y < centre.y + 0.6f;
}

void Planner::ToggleDoor()
{
    const glm::vec3 door = Centre(_home + glm::ivec3(Doorway.x, 0, Doorway.y)) + glm::vec3(0.0f, 0.9f, 0.0f);
    _a.HoldNothing();
    _a.Do({{"cmd", "look_at"}, {"at", Point(door)}});
    _a.Do({{"cmd", "use"}});
}

void Planner::ClimbMine()
{
    // Up the mine's stairs when down there (from a passage dug to ore, back to the stairs first).
    if (_a.Now().feet.y >= static_cast<float>(_home.y) - 1.5f) return;
    const glm::ivec2 d = _mineDirection % 2 == 0 ? glm::ivec2(-1, 0) : glm::ivec2(0, 1);
    const glm::ivec2 side = glm::ivec2(-d.y, d.x) * (_mineDirection / 2) * 3;
    auto stair = [&](int k)
    {
        return glm::ivec3{_home.x + d.x * (3 + k) + side.x, _home.y - 1 - std::min(k, MineDepth),
                          _home.z + d.y * (3 + k) + side.y};
    };
    // From the step nearest the feet (the stairs beyond it lead away), up to the top.
    int from = _mineStep - 1;
    float nearest = 1e9f;
    for (int k = 0; k < _mineStep; ++k)
        if (const float dk = glm::distance(Centre(stair(k)), _a.Now().feet); dk < nearest)
        {
            nearest = dk;
            from = k;
        }
    for (int k = from; k >= 0; --k) _walk.WalkTo(Centre(stair(k)), 0.45f, 6.0);
}

bool Planner::GoHome()
{
    if (AtHome()) return true;
    ClimbMine();
    const glm::vec3 centre = Centre(_home);
    if (!_shelter) return _walk.WalkTo(centre, 0.4f, 60.0, true);
    // Through the door: stand before it, open it, go in, close it behind.
    const glm::vec3 outside = Centre(_home + glm::ivec3(Doorway.x, 0, 2 * Doorway.y));
    _walk.WalkTo(outside, 0.5f, 60.0);
    for (int tries = 0; tries < 3; ++tries)
    {
        ToggleDoor();
        if (_walk.WalkTo(centre, 0.3f, 4.0, true))
        {
            ToggleDoor();
            _a.Look();
            return AtHome();
        }
    }
    return false;
}

bool Planner::LeaveHome()
{
    if (!_shelter || !AtHome()) return false;
    Take("leave home");
    const glm::vec3 outside = Centre(_home + glm::ivec3(Doorway.x, 0, 2 * Doorway.y));
    for (int tries = 0; tries < 3; ++tries)
    {
        ToggleDoor();
        if (_walk.WalkTo(outside, 0.5f, 4.0))
        {
            ToggleDoor();
            return true;
        }
    }
    ++_summary.stuck;
    return true;
}

bool Planner::Shelter()
{
    Take("shelter");
    if (_burrow) // down already: the night passes
    {
        _a.HoldNothing();
        _a.Wait(4.0);
        return true;
    }
    // Home through the door when the hut stands; where it cannot get there, down where it stands.
    if (!GoHome()) ++_summary.stuck;
    Burrow();
    _a.HoldNothing();
    _a.Wait(2.0);
    return true;
}

void Planner::Burrow()
{
    // A zombie's blow lands within four units whatever stands between, so walls alone do not keep it off:
    // the night is spent at the foot of a shaft dug six cells down, closed over the head.
    const auto& world = _a.World();
    const glm::ivec3 top = CellOf(_a.Look().feet + glm::vec3(0.0f, 0.2f, 0.0f));
    for (int depth = 0; depth < CellarDepth; ++depth)
    {
        const glm::ivec3 below = CellOf(_a.Now().feet + glm::vec3(0.0f, 0.2f, 0.0f)) - glm::ivec3(0, 1, 0);
        if (!world.Solid(below)) break;
        if (!Diggable(world.TypeAt(below)) || world.Liquid(below - glm::ivec3(0, 1, 0)) || !_a.Break(below)) break;
        _a.Wait(0.6);
        _a.Look();
        if (depth == 0)
        {
            // Closed over the head at once, one cell down: nothing follows the player in while it digs on.
            const glm::ivec3 seal = top + glm::ivec3(0, 1, 0);
            const std::string block = BuildingBlock();
            if (!world.Solid(seal) && !block.empty() && _a.Place(block, seal)) ++_summary.roofs;
        }
    }
    const glm::ivec3 bottom = CellOf(_a.Now().feet + glm::vec3(0.0f, 0.2f, 0.0f));
    if (bottom.y >= top.y) return; // nothing dug: the night is spent on its feet, fighting
    _burrow = Burrowed{top, bottom};
    ++_summary.burrows;
}

bool Planner::ClimbOut()
{
    if (!_burrow) return false;
    Take("climb out");
    const auto& world = _a.World();
    const Burrowed b = *_burrow;
    _burrow.reset();
    // The seal over the head first, then up: jump, and put a block where the feet were while in the air.
    const glm::ivec3 over = CellOf(_a.Now().feet + glm::vec3(0.0f, 0.2f, 0.0f)) + glm::ivec3(0, 2, 0);
    if (over.y <= b.top.y + 1 && world.Solid(over)) _a.Break(over);
    for (int step = 0; step < CellarDepth + 3 && _a.Now().feet.y < static_cast<float>(b.top.y) - 0.01f; ++step)
    {
        const glm::ivec3 was = CellOf(_a.Now().feet + glm::vec3(0.0f, 0.2f, 0.0f));
        const glm::ivec3 head = was + glm::ivec3(0, 2, 0);
        if (world.Solid(head) && Diggable(world.TypeAt(head))) _a.Break(head);
        const std::string block = BuildingBlock();
        if (block.empty() || !_a.Hold(block)) break;
        _a.Do({{"cmd", "button"}, {"name", "Jump"}, {"down", true}});
        _a.Wait(0.3);
        _a.Do({{"cmd", "button"}, {"name", "Jump"}, {"down", false}});
        _a.Look();
        if (!world.Solid(was)) _a.Place(block, was);
        _a.Wait(0.6);
        _a.Look();
    }
    if (_a.Now().feet.y < static_cast<float>(b.top.y) - 0.5f)
    {
        // No block left to climb on: a stair up through the ground instead.
        ++_summary.stuck;
        _walk.WalkTo(_a.Now().feet + glm::vec3(8.0f, static_cast<float>(b.top.y) - _a.Now().feet.y, 0.0f), 0.5f, 60.0,
                     true);
    }
    return true;
}

bool Planner::BuildShelter()
{
    const Senses& s = _a.Now();
    if (BuildingBlock().empty() || s.Count(BuildingBlock()) < 1) return false;
    Take("build shelter");
    const glm::vec3 centre = Centre(_home);
    if (!_walk.WalkTo(centre, 0.3f, 60.0, true) || CellOf(_a.Look().feet + glm::vec3(0, 0.2f, 0)) != _home)
    {
        ++_summary.stuck;
        if (++_failures > 3)
        {
            _failures = 0;
            _doorPlaced = false;
            FindSite(CellOf(_a.Now().feet) + glm::ivec3(6, 0, 6));
        }
        return false;
    }
    const auto& world = _a.World();
    auto place = [&](const glm::ivec3& cell)
    {
        if (world.Solid(cell)) return true;
        const std::string block = BuildingBlock();
        return !block.empty() && _a.Place(block, cell);
    };
    bool whole = true;
    const int placedBefore = Placed(_summary);
    // Both rings but the doorway, then the door: a door stands two cells high (the doorway and the cell over
    // it), and once it stands it is in the way of the eye to the ring's corners beside it.
    for (const auto& r : Ring)
        if (r != Doorway) whole = place(_home + glm::ivec3(r.x, 0, r.y)) && whole;
    for (const auto& r : Ring)
        if (r != Doorway) whole = place(_home + glm::ivec3(r.x, 1, r.y)) && whole;
    const glm::ivec3 doorway = _home + glm::ivec3(Doorway.x, 0, Doorway.y);
    if (whole && !_doorPlaced && !Door().empty() && world.TypeAt(doorway).empty())
        _doorPlaced = _a.PlaceOn(Door(), doorway - glm::ivec3(0, 1, 0));
    if (whole && _doorPlaced)
    {
        _shelter = true;
        _summary.shelterBuilt = true;
        return true;
    }
    if (Placed(_summary) == placedBefore && ++_failures > 3)
    {
        // Nothing would go up here (the ground was dug away, something stands in the ring): a new site.
        _failures = 0;
        ++_summary.stuck;
        _doorPlaced = false;
        FindSite(CellOf(_a.Now().feet) + glm::ivec3(6, 0, 6));
    }
    return true;
}

bool Planner::GatherWood()
{
    const Senses& s = _a.Now();
    const auto log = _a.World().Nearest(s.feet, 24, 3, 8, IsLog);
    Take("wood");
    if (!log)
    {
        // None in sight: look further off, in a new direction each time, never far from home.
        const float angle = static_cast<float>(_summary.goals["wood"]) * 2.4f;
        const glm::vec3 to = Centre(_home) + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 28.0f;
        if (!_walk.WalkTo(to, 2.0f, 20.0)) ++_summary.stuck;
        return true;
    }
    // The trunk from its foot up.
    int foot = log->y;
    while (foot > log->y - 8 && IsLog(_a.World().TypeAt({log->x, foot - 1, log->z}))) --foot;
    if (!_walk.WalkTo(Centre({log->x, foot, log->z}), 1.6f, 40.0))
    {
        ++_summary.stuck;
        return true;
    }
    for (int y = foot; y < foot + 7; ++y)
    {
        const glm::ivec3 cell{log->x, y, log->z};
        if (!IsLog(_a.World().TypeAt(cell))) continue;
        if (!_a.Break(cell)) break;
    }
    _a.Wait(1.0);
    return true;
}

bool Planner::Mine(int wantedBlocks)
{
    const Senses& s = _a.Now();
    if (s.Count("cobblestone") + s.Count("dirt_block") + s.Count("stone") >= static_cast<float>(wantedBlocks))
        return false;
    Take("mine");
    const auto& world = _a.World();
    const glm::ivec2 d = _mineDirection % 2 == 0 ? glm::ivec2(-1, 0) : glm::ivec2(0, 1);
    const glm::ivec2 side = glm::ivec2(-d.y, d.x) * (_mineDirection / 2) * 3;
    auto stepCell = [&](int k)
    {
        return glm::ivec3{_home.x + d.x * (3 + k) + side.x, _home.y - 1 - std::min(k, MineDepth),
                          _home.z + d.y * (3 + k) + side.y};
    };
    // To the mine's end: the surface beside the entrance, or the last step dug.
    const glm::vec3 from = _mineStep == 0 ? Centre(stepCell(0) - glm::ivec3(d.x, -1, d.y)) : Centre(stepCell(_mineStep - 1));
    if (!_walk.WalkTo(from, 0.45f, 40.0))
    {
        ++_summary.stuck;
        if (++_failures > 3)
        {
            _failures = 0;
            ++_mineDirection;
            _mineStep = 0;
        }
        return true;
    }
    for (int n = 0; n < 3 && !_a.Now().Evening(); ++n)
    {
        const glm::ivec3 cell = stepCell(_mineStep);
        // Water or lava next to the way on ends this mine: the next one starts elsewhere.
        bool wet = false;
        for (int dy = 0; dy <= 3 && !wet; ++dy)
            for (const glm::ivec3 o : {glm::ivec3(0), glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 0, 1),
                                       glm::ivec3(0, 0, -1)})
                wet = wet || world.Liquid(cell + o + glm::ivec3(0, dy, 0));
        if (wet || world.TypeAt(cell) == "bedrock")
        {
            ++_mineDirection;
            _mineStep = 0;
            return true;
        }
        for (int dy = 2; dy >= 0; --dy)
        {
            const glm::ivec3 c = cell + glm::ivec3(0, dy, 0);
            if (world.Solid(c) && !_a.Break(c))
            {
                // The pickaxe wore out on the way: the mine is kept for when a new one is made.
                if (_a.BestPickaxe().empty()) return true;
                ++_summary.stuck;
                ++_mineDirection;
                _mineStep = 0;
                return true;
            }
        }
        if (!_walk.WalkTo(Centre(cell), 0.4f, 6.0)) break;
        ++_mineStep;
        // Iron in sight of the new step (the cells a few blocks around, as the walls and the light show them) is
        // dug to; other ore within reach is taken on the way.
        for (int veins = 0; veins < 8 && !_a.Now().Evening() && _a.Now().hunger > 12; ++veins)
        {
            const auto iron = world.Nearest(_a.Now().feet, 5, 4, 4, IsIronOre);
            if (!iron || !DigTo(*iron)) break;
        }
        for (int ores = 0; ores < 4; ++ores)
        {
            const auto ore = world.Nearest(_a.Now().feet, 4, 3, 4, IsOre);
            if (!ore || !_a.Break(*ore)) break;
        }
    }
    return true;
}

bool Planner::DigTo(const glm::ivec3& ore)
{
    const auto& world = _a.World();
    Take("dig to ore");
    // A passage one step at a time along the longer way to it (down a step while it is lower), until it is
    // within the hit's reach; then the ore itself.
    for (int step = 0; step < 12 && !_a.Now().Evening(); ++step)
    {
        if (world.TypeAt(ore).empty()) return true;
        const glm::vec3 eye = _a.Now().Eye();
        if (glm::distance(eye, glm::vec3(ore) + glm::vec3(0.5f)) < 4.3f)
        {
            if (_a.Break(ore))
            {
                // Over to where it was, for the lump it dropped.
                _walk.WalkTo(Centre(ore), 0.6f, 4.0);
                _a.Wait(1.2);
                _a.Look();
                return true;
            }
        }
        if (_a.BestPickaxe().empty()) return false;
        const glm::ivec3 feet = CellOf(_a.Now().feet + glm::vec3(0.0f, 0.2f, 0.0f));
        const glm::ivec3 to = ore - feet;
        glm::ivec3 next = feet;
        if (std::abs(to.x) >= std::abs(to.z) && to.x != 0) next.x += to.x > 0 ? 1 : -1;
        else if (to.z != 0) next.z += to.z > 0 ? 1 : -1;
        if (to.y < 0) next.y -= 1;
        else if (to.y > 1) next.y += 1;
        if (next == feet) return false;
        // Water or lava beside the passage: the ore is left.
        for (int dy = 0; dy <= 2; ++dy)
            for (const glm::ivec3 o : {glm::ivec3(0), glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 0, 1),
                                       glm::ivec3(0, 0, -1), glm::ivec3(0, -1, 0)})
                if (world.Liquid(next + o + glm::ivec3(0, dy, 0))) return false;
        if (world.TypeAt(next - glm::ivec3(0, 1, 0)) == "bedrock" || !world.Solid(next - glm::ivec3(0, 1, 0)))
            if (next.y < feet.y) return false; // no floor to step down onto
        for (int dy = 2; dy >= 0; --dy)
        {
            const glm::ivec3 c = next + glm::ivec3(0, dy, 0);
            if (world.Solid(c) && !_a.Break(c)) return false;
        }
        if (!_walk.WalkTo(Centre(next), 0.4f, 6.0)) return false;
    }
    return world.TypeAt(ore).empty();
}

bool Planner::PreyInSight() const
{
    const Senses& s = _a.Now();
    for (const auto& c : s.creatures)
        for (const char* kind : Animals)
            if (c.kind == kind && glm::distance(c.position, s.feet) < 40.0f) return true;
    return false;
}

bool Planner::Hunt()
{
    const Senses& s = _a.Now();
    const Creature* prey = nullptr;
    float distance = 40.0f;
    for (const auto& c : s.creatures)
        for (const char* kind : Animals)
            if (c.kind == kind && glm::distance(c.position, s.feet) < distance)
            {
                distance = glm::distance(c.position, s.feet);
                prey = &c;
            }
    if (prey == nullptr) return false;
    Take("hunt");
    Creature target = *prey;
    // Out of the mine first: the animals are on the ground above.
    ClimbMine();
    for (int round = 0; round < 6; ++round)
    {
        const float before = glm::distance(target.position, _a.Now().feet);
        if (!_walk.WalkTo(target.position, 1.8f, 15.0))
        {
            // No closer after a round of walking: given up (the animal is out of reach).
            if (glm::distance(target.position, _a.Look().feet) > before - 1.0f) break;
            continue;
        }
        if (_a.Strike(target))
        {
            _a.Wait(0.5);
            bool alive = false;
            for (const auto& c : _a.Look().creatures)
                if (c.kind == target.kind && glm::distance(c.position, target.position) < 6.0f)
                {
                    target = c;
                    alive = true;
                }
            if (!alive)
            {
                // The drop comes after the ghost's smoke, where it fell.
                _walk.WalkTo(target.position, 0.8f, 6.0);
                _a.Wait(2.0);
                return true;
            }
        }
        else
            _a.Wait(0.3);
    }
    return true;
}

} // namespace Voxmire::Bot
