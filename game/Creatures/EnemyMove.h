// The hostile creatures' mover: wanders like any creature until the player
// comes within RangeAttack, then turns to the player, closes in and, within
// RangeShoot, stops and attacks with a cooldown. An attack is a turn to the
// player and an attack action of AttackLength seconds; its blow (a zombie's
// strike, a skeleton's arrow) lands at BlowAt seconds into it, or at its end
// if it is cut short.
#pragma once

#include "game/Creatures/MobMoving.h"
#include "game/World/ItemName.h"

namespace Creatures
{

class EnemyMove : public MobMove
{
public:
    static constexpr float BlowAt = 0.5f;
    static constexpr float AttackLength = 1.0f;

    World::ItemName enemytype = World::ItemName::Zombie;
    float RangeAttack = 8.0f;
    float RangeShoot = 4.0f;
    bool shooting = false;
    float TimeToAttack = 1.0f;
    float TimeProcess = 0.0f;
    bool CanAttack = true;
    bool hadHit = false;
    // Blows dealt so far (what a runner shows).
    int blows = 0;

    void OnShootEvent();
    void OnShootEnd();

    void OnProcess(float deltaTime) override;

private:
    void AttackTurn();
    float _attackTime = -1.0f; // seconds into the current attack; < 0: none
};

} // namespace Creatures
