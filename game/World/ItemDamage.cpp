/*
 * Rolls a damage tier and reads that entry of the item's damage list, with a fallback when the
 * list is shorter.
 */
#include "game/World/ItemDamage.h"

namespace World
{
namespace
{
int DrawRoll(Stage::Random& random)
{
    return random.Range(1, 101);
}
} // namespace

float DrawHitDamage(const ItemDefinition* selected, bool strengthActive, Stage::Random& random)
{
    float damage = 1;
    if (selected != nullptr)
    {
        const std::size_t tier = DamageTierOf(DrawRoll(random));
        // With two entries, a roll of 98 gives tier 2 and so 1 damage.
        damage = tier < selected->damage.size() ? selected->damage[tier] : 1.0f;
    }
    return strengthActive ? damage * 2 : damage;
}

float DrawArrowDamage(const ItemDefinition& arrow, Stage::Random& random)
{
    const std::size_t tier = DamageTierOf(DrawRoll(random));
    return tier < arrow.damage.size() ? arrow.damage[tier] : 0.0f;
}

} // namespace World
