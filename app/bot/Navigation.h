// How the automatic player gets about: it turns to its goal and holds the
// movement pad forward, jumps onto steps, swims up in water, and where it is
// stuck digs through what is in front of it (a step up towards a higher goal,
// a passage at its own height otherwise). Every walk is bounded in time.
#pragma once

#include "app/bot/Actions.h"

#include <glm/vec3.hpp>

namespace Voxmire::Bot
{

class Navigation
{
public:
    explicit Navigation(Actions& actions) : _actions(actions) {}

    // Walks until the feet are within `near` of the goal horizontally (and within 1.5 vertically when
    // `level`); false when it did not get there in `maxSeconds` of play.
    bool WalkTo(const glm::vec3& goal, float near, double maxSeconds, bool level = false);

private:
    // Digs the cells in front that keep the player from going on; false when nothing could be dug.
    bool ClearWay(const glm::vec3& direction, bool up);

    Actions& _actions;
};

} // namespace Voxmire::Bot
