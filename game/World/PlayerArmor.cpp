/*
 * Carries one blow through the equipment slots, reducing it piece by piece until some piece
 * outlasts it or none remain.
 */
#include "game/World/PlayerArmor.h"

#include "game/Engine/Manager/Data/Inventory.h"

namespace World
{

float AbsorbByArmor(Engine::Manager::Inventory& equipment, float damage)
{
    if (damage <= 0) return 0;
    for (auto& piece : equipment.Items())
    {
        if (piece.IsEmpty()) continue;
        const float durability = piece.durability > 0 ? piece.durability : 0.0f;
        // Damage 10 against durabilities 4 and 8: the first is cleared, 6 remains, the second
        // keeps 2.
        if (damage >= durability)
        {
            piece.durability = 0;
            piece.Clear();
            damage -= durability;
            if (damage <= 0) return 0;
        }
        else
        {
            piece.durability = durability - damage;
            return 0;
        }
    }
    return damage;
}

} // namespace World
