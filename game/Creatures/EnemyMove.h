// The hostile creatures' mover: wanders like any creature until the player
// comes within RangeAttack, then turns to the player, closes in and, within
// RangeShoot, stops and attacks with a cooldown of TimeToAttack. An attack is
// a turn to the player and the attack state of the creature's animation
// ("Bow" for a skeleton, "Hit" for a zombie): the "ShootEvent" call inside
// its clip deals the blow or releases the arrow (through the creature's
// ShootAble; an archer without one strikes in melee), and the end of the
// state finishes the attack, dealing the blow then if none was dealt since
// the cooldown last cleared the mark. A turn takes TurnSeconds before the
// creature walks on or starts its attack state.
#pragma once

#include "game/Creatures/MobMoving.h"
#include "game/World/ItemName.h"

namespace Engine::Components
{
class AnimateEvent;
class ShootAble;
} // namespace Engine::Components

namespace Creatures
{

class EnemyAnimation;

class EnemyMove : public MobMove
{
public:
    static constexpr const char* TurnTimer = "EnemyMove.TurnToPlayer";
    static constexpr const char* AttackTimer = "EnemyMove.AttackTurn";
    static constexpr float TurnSeconds = 0.2f;

    World::ItemName enemytype = World::ItemName::Zombie;
    EnemyAnimation* enemyAnimation = nullptr;
    Engine::Components::AnimateEvent* animateEvent = nullptr;
    float RangeAttack = 8.0f;
    float RangeShoot = 4.0f;
    bool shooting = false;
    Engine::Components::ShootAble* shootable = nullptr;
    float TimeToAttack = 1.0f;
    float TimeProcess = 0.0f;
    bool CanAttack = true;
    bool hadHit = false;
    // Blows dealt and arrows released so far (what a runner shows).
    int blows = 0;

    void OnShootEvent();
    void OnShootEnd();

    void Start() override;
    void OnDestroy() override;
    void OnProcess(float deltaTime) override;

private:
    // Faces the player; after the turn's time, walks on (attack false) or plays the attack state.
    void TurnToPlayer(bool attack);
    void AttackTurn();
};

} // namespace Creatures
