/*
 * Turns the game's JSON state into plain fields the bot can plan on, and answers questions about
 * voxels straight from the running world. Read fills the fields and bags from one state document,
 * and Count and Find search those bags, so their answers are as old as the last Read. WorldView
 * holds no such copy: its lookups fetch the session's world anew, and without a world a cell has
 * an empty type and is not solid. Nearest and Ground scan cells through those lookups.
 */
#include "app/bot/Senses.h"

#include "app/sim/Sim.h"
#include "game/Voxmire/GameApp.h"
#include "game/World/GameWorld.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"

#include <cmath>

namespace Voxmire::Bot
{
namespace
{
glm::vec3 Vec(const Stage::Json& v)
{
    // A missing or misshapen vector becomes the origin, which callers can't tell from a real
    // position there.
    if (!v.is_array() || v.size() != 3) return glm::vec3(0.0f);
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

float Number(const Stage::Json& object, const char* key, float fallback = 0)
{
    // A null or a string under the key gives the fallback too, not just an absent key.
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

bool Hostile(const std::string& kind) { return kind == "Zombie" || kind == "Skeleton"; }
} // namespace

glm::ivec3 CellOf(const glm::vec3& p)
{
    // A bare cast rounds toward zero: x = -0.3 would land in cell 0, where floor gives -1.
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

bool IsLog(const std::string& type) { return type.size() > 4 && type.ends_with("_log"); }
bool IsOre(const std::string& type) { return type.size() > 4 && type.ends_with("_ore"); }
// The empty name is what TypeAt gives for an empty cell, so there is nothing to dig there.
bool Diggable(const std::string& type)
{
    return !type.empty() && type != "bedrock" && type != "water" && type != "lavar";
}

void Senses::Read(const Stage::Json& state)
{
    // A section absent from the state leaves its fields at their earlier values.
    if (const auto d = state.find("data"); d != state.end())
    {
        day = d->value("day", day);
    }
    if (const auto t = state.find("time"); t != state.end())
    {
        frame = t->value("frame", 0LL);
        gameTime = t->value("game", 0.0);
        timeScale = t->value("timeScale", 1.0);
    }
    if (const auto w = state.find("world"); w != state.end())
    {
        timeOfDay = Number(*w, "timeOfDay");
        isDay = w->value("isDay", true);
        chunks = w->value("chunks", 0);
    }
    if (const auto p = state.find("player"); p != state.end() && p->is_object())
    {
        feet = Vec(p->value("position", Stage::Json()));
        home = Vec(p->value("home", Stage::Json()));
        grounded = p->value("grounded", false);
        inWater = p->value("inWater", false);
        selected = p->value("selected", -1);
        if (const auto h = p->find("health"); h != p->end())
        {
            health = Number(*h, "current");
            maxHealth = Number(*h, "max", 20);
        }
        if (const auto h = p->find("hunger"); h != p->end())
        {
            hunger = Number(*h, "current");
            maxHunger = Number(*h, "max", 20);
        }
    }
    // Unlike the scalar fields, bags and creatures are emptied first, so nothing carries over from
    // the last state.
    bags.clear();
    if (const auto b = state.find("bags"); b != state.end() && b->is_object())
        for (auto it = b->begin(); it != b->end(); ++it)
        {
            auto& slots = bags[it.key()];
            // Empty slots are pushed as well, so an index in the vector stays the slot's index in
            // the bag.
            for (const auto& s : it.value())
                slots.push_back({s.value("itemName", std::string()), Number(s, "quantity"), Number(s, "durability")});
        }
    creatures.clear();
    if (const auto m = state.find("mobs"); m != state.end() && m->is_array())
        for (std::size_t i = 0; i < m->size(); ++i)
        {
            const auto& c = (*m)[i];
            if (!c.value("alive", false)) continue;
            Creature creature;
            // The index in the state's mobs array, not in creatures: with mob 0 dead, mob 1 is
            // creatures[0] but keeps number 1.
            creature.number = static_cast<int>(i);
            creature.kind = c.value("kind", std::string());
            creature.position = Vec(c.value("position", Stage::Json()));
            if (const auto h = c.find("health"); h != c.end()) creature.health = Number(*h, "current");
            creature.hostile = Hostile(creature.kind);
            creatures.push_back(std::move(creature));
        }
}

float Senses::Count(const std::string& item) const
{
    float total = 0;
    for (const char* bag : {"bag8", "bag16"})
        if (const auto it = bags.find(bag); it != bags.end())
            for (const auto& s : it->second)
                if (s.item == item && s.quantity > 0) total += s.quantity;
    return total;
}

// Searches bag8 before bag16 and returns the first filled slot, counted from 0, even if a later
// one holds more.
std::optional<std::pair<std::string, int>> Senses::Find(const std::string& item) const
{
    for (const char* bag : {"bag8", "bag16"})
        if (const auto it = bags.find(bag); it != bags.end())
            for (std::size_t i = 0; i < it->second.size(); ++i)
                if (it->second[i].item == item && it->second[i].quantity > 0)
                    return std::make_pair(std::string(bag), static_cast<int>(i));
    return std::nullopt;
}

std::string WorldView::TypeAt(const glm::ivec3& cell) const
{
    auto* game = _sim.Game().Session().GetGameWorld();
    if (game == nullptr) return {};
    const auto& world = game->GetWorld();
    const auto v = world.GetVoxelAtCell(cell);
    if (v.IsEmpty()) return {};
    return world.Definitions().Get(v.type).name;
}

bool WorldView::Solid(const glm::ivec3& cell) const
{
    auto* game = _sim.Game().Session().GetGameWorld();
    return game != nullptr && game->GetWorld().GetVoxelAtCell(cell).IsSolid();
}

bool WorldView::Liquid(const glm::ivec3& cell) const
{
    const std::string type = TypeAt(cell);
    return type == "water" || type == "lavar";
}

// Height counts double in the squared distance: a cell 3 up costs 18 and loses to one 4 sideways
// at 16.
std::optional<glm::ivec3> WorldView::Nearest(const glm::vec3& feet, int radius, int below, int above,
                                             bool (*wanted)(const std::string&)) const
{
    const glm::ivec3 c = CellOf(feet);
    std::optional<glm::ivec3> best;
    float bestDistance = 1e9f;
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dz = -radius; dz <= radius; ++dz)
            for (int dy = -below; dy <= above; ++dy)
            {
                const glm::ivec3 cell = c + glm::ivec3(dx, dy, dz);
                const float d = static_cast<float>(dx * dx + dz * dz) + 2.0f * static_cast<float>(dy * dy);
                // Comparing distance first spares the world lookup for cells that can't win; on a
                // tie the cell scanned earlier stays.
                if (d >= bestDistance) continue;
                if (!wanted(TypeAt(cell))) continue;
                best = cell;
                bestDistance = d;
            }
    return best;
}

// Looks at depth cells downward, fromY included: from 70 with depth 3 it tries 70, 69 and 68. If
// fromY itself is solid it is returned, whatever lies above.
std::optional<int> WorldView::Ground(int x, int z, int fromY, int depth) const
{
    for (int y = fromY; y > fromY - depth; --y)
        if (Solid({x, y, z})) return y;
    return std::nullopt;
}

} // namespace Voxmire::Bot
