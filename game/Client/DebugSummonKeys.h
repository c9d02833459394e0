// The desktop's debug keys that summon creatures where the camera looks:
// P a pig, O a piglet, I a cod, U a chicken, Y a chick, T a skeleton, R a
// zombie. At most one key acts in a frame, tested in that order, except that
// P lets the later keys be tested too. A creature comes where the camera's
// forward ray first meets the world (no hit, no creature; a cod one unit
// higher), through the world's summon operation within the kinds' caps. Only
// the desktop client has these keys.
#pragma once

#include "game/World/ItemName.h"

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Stage
{
class Host;
class Transform;
} // namespace Stage

namespace Voxmire::Client
{

// The kinds that the keys pressed in one frame (upper-case letters) summon, in the keys' order.
std::vector<World::ItemName> DebugSummonKinds(std::string_view pressed);

// Summons the kinds where the camera's forward ray first meets something; returns how many were asked for.
int DebugSummon(Stage::Host& host, const Stage::Transform& camera, const std::vector<World::ItemName>& kinds);

} // namespace Voxmire::Client
