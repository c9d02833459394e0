// The potion boosters: healing fills health at once, strength doubles the
// player's blows until death, night vision lights the world for a while.
#pragma once

namespace Engine::Defines
{

enum class Booster : int
{
    potion_of_healing = 0,
    potion_of_strength = 1,
    potion_of_night_vision = 2,
};

} // namespace Engine::Defines
