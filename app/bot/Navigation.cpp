/*
 * Walks in short bursts: turn to the goal, push the pad forward, look again and compare the two
 * positions horizontally. A burst that gains too little raises a stuck count, which brings first a
 * jump and then digging; one good burst sets it back to zero.
 */
#include "app/bot/Navigation.h"

#include "platform/stage/storage/JsonCodec.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Voxmire::Bot
{
namespace
{
Stage::Json Point(const glm::vec3& p) { return Stage::Json::array({p.x, p.y, p.z}); }

float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
} // namespace

bool Navigation::WalkTo(const glm::vec3& goal, float near, double maxSeconds, bool level)
{
    double spent = 0;
    int stuck = 0;
    const Senses* s = &_actions.Look();
    while (spent < maxSeconds)
    {
        const float distance = Flat(s->feet, goal);
        if (distance <= near && (!level || std::abs(s->feet.y - goal.y) < 1.5f)) return true;
        if (s->Dead()) return false;
        glm::vec3 direction = goal - s->feet;
        direction.y = 0;
        // Straight above or below the goal there is no direction to normalize, so any fixed one
        // serves.
        direction = glm::length(direction) > 1e-3f ? glm::normalize(direction) : glm::vec3(0, 0, 1);
        _actions.Do({{"cmd", "look_at"}, {"at", Point(s->Eye() + direction * 4.0f)}});
        const bool jump = stuck > 0 || s->inWater;
        if (jump) _actions.Do({{"cmd", "button"}, {"name", "Jump"}, {"down", true}});
        // Shorter bursts close in without overshooting: 0.4 s from 2 units out, 0.2 s at 1 unit,
        // 0.1 s within half a unit.
        const double step = std::min(0.4, std::max(0.1, static_cast<double>(distance) / 5.0));
        _actions.Do({{"cmd", "move"}, {"z", 1}, {"seconds", step}});
        if (jump) _actions.Do({{"cmd", "button"}, {"name", "Jump"}, {"down", false}});
        // Only walking time counts here; digging is bounded by the stuck count.
        spent += step;
        const glm::vec3 before = s->feet;
        s = &_actions.Look();
        // Less than half a unit a second is stuck: under 0.2 units for a 0.4 s burst.
        if (Flat(before, s->feet) < 0.05f * static_cast<float>(step / 0.1))
        {
            ++stuck;
            if (stuck >= 2)
            {
                const bool up = goal.y > s->feet.y + 0.5f;
                // Fruitless digging is tolerated up to the sixth stuck burst in a row; with
                // something dug each time, the limit is twelve.
                if (!ClearWay(direction, up) && stuck > 6) return false;
                s = &_actions.Look();
            }
            if (stuck > 12) return false;
        }
        else
            stuck = 0;
    }
    return false;
}

bool Navigation::ClearWay(const glm::vec3& direction, bool up)
{
    const Senses& s = _actions.Now();
    const glm::ivec3 feet = CellOf(s.feet + glm::vec3(0.0f, 0.2f, 0.0f));
    const glm::ivec3 front = CellOf(s.feet + glm::vec3(0.0f, 0.2f, 0.0f) + direction * 0.9f);
    const auto& world = _actions.World();
    bool dug = false;
    // Going up: the step in front stays, the two cells over it and the one over the head go.
    const int from = up ? 1 : 0;
    for (int dy = from; dy <= from + 1; ++dy)
    {
        const glm::ivec3 cell{front.x, feet.y + dy, front.z};
        // Break stands before dug, or the short circuit would skip the second cell once the first
        // was dug.
        if (world.Solid(cell) && Diggable(world.TypeAt(cell))) dug = _actions.Break(cell) || dug;
    }
    if (up)
    {
        const glm::ivec3 over{feet.x, feet.y + 2, feet.z};
        if (world.Solid(over) && Diggable(world.TypeAt(over))) dug = _actions.Break(over) || dug;
    }
    return dug;
}

} // namespace Voxmire::Bot
