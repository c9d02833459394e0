// Damage tiers of a hit against a creature: three hits in four use the
// normal tier, one in five the strong tier, one in twenty the critical.
#pragma once

#include "game/World/ItemVocabulary.h"
#include "platform/stage/core/Random.h"

#include <cstddef>

namespace World
{

// Which tier a draw of 1..100 selects: 0 normal (1-75), 1 strong (76-95), 2 critical (96-100).
inline std::size_t DamageTierOf(int roll)
{
    return roll <= 75 ? 0 : roll <= 95 ? 1 : 2;
}

// The player's hit with the selected item (none: bare hand, 1). A tier the item does not
// have counts as 1; the strength potion doubles the result.
float DrawHitDamage(const ItemDefinition* selected, bool strengthActive, Stage::Random& random);
// An arrow's damage from the arrow's definition; a missing tier counts as 0, no potion applies.
float DrawArrowDamage(const ItemDefinition& arrow, Stage::Random& random);

} // namespace World
