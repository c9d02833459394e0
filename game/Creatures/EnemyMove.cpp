/*
 * Drives a hostile creature with a distance test in OnProcess, layered over the inherited
 * movement. Turns are finished by named timers, and the attack by callbacks from the animation:
 * OnShootEvent for the blow, OnShootEnd for the close. These paths share the flags shooting and
 * hadHit, so a change to either has to be checked in the timers, the callbacks and the cooldown
 * alike.
 */
#include "game/Creatures/EnemyMove.h"

#include "game/Creatures/EnemyAnimation.h"
#include "game/Creatures/Mob.h"
#include "game/Creatures/Moveable.h"
#include "game/Engine/Components/AnimateEvent.h"
#include "game/Engine/Components/ShootAble.h"
#include "game/World/GamePlayer.h"
#include "game/World/IPlayer.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Creatures
{
namespace
{
void Face(Stage::Transform& t, const glm::vec3& point)
{
    glm::vec3 d = point - t.Position();
    d.y = 0.0f;
    // A target straight above or below leaves no horizontal direction, and normalising a zero
    // vector would give NaN.
    if (glm::length(d) < 1e-5f) return;
    // glm::quatLookAt aims the local -Z axis, so the negated direction makes +Z point at the
    // target.
    t.localRotation = glm::quatLookAt(-glm::normalize(d), glm::vec3(0.0f, 1.0f, 0.0f));
}
} // namespace

void EnemyMove::Start()
{
    shootable = GetComponent<Engine::Components::ShootAble>();
    if (enemyAnimation == nullptr) enemyAnimation = GetComponent<EnemyAnimation>();
    if (animateEvent == nullptr) animateEvent = GetComponent<Engine::Components::AnimateEvent>();
    MobMove::Start();
    if (animateEvent != nullptr)
        animateEvent->shootAction.Add(Stage::Delegate<void()>::Member<&EnemyMove::OnShootEvent>(this));
    if (enemyAnimation != nullptr) enemyAnimation->endRunCallback = [this] { OnShootEnd(); };
}

void EnemyMove::OnDestroy()
{
    // Both hooks hold a pointer to this creature, so they are released before it goes.
    if (animateEvent != nullptr) animateEvent->shootAction.RemoveTarget(this);
    if (enemyAnimation != nullptr) enemyAnimation->endRunCallback = nullptr;
}

void EnemyMove::TurnToPlayer(bool attack)
{
    if (const auto* player = World::FindPart<World::IPlayer>()) Face(GetTransform(), player->GetPosition());
    // An attack's turn ends the chase's pending walk; a chase's turn leaves a pending attack alone.
    CancelInvoke(TurnTimer);
    if (!attack)
    {
        Invoke(TurnTimer, TurnSeconds, [this] {
            if (mob != nullptr && mob->IsAlive() && !shooting) DoMoving();
        });
        return;
    }
    CancelInvoke(AttackTimer);
    Invoke(AttackTimer, TurnSeconds, [this] {
        if (mob == nullptr || !mob->IsAlive() || enemyAnimation == nullptr) return;
        if (enemytype == World::ItemName::Skeleton)
            enemyAnimation->PlayBowAnimation();
        else
            enemyAnimation->PlayHitAnimation();
    });
}

void EnemyMove::AttackTurn()
{
    // Only the horizontal speed is cleared; the vertical part is kept so that a fall goes on.
    if (moveable != nullptr) moveable->Velocity({0.0f, moveable->Velocity().y, 0.0f});
    TurnToPlayer(true);
}

void EnemyMove::OnShootEvent()
{
    if (mob == nullptr || !mob->IsAlive()) return;
    hadHit = true;
    ++blows;
    if (enemytype == World::ItemName::Skeleton && shootable != nullptr)
    {
        shootable->Shoot(true);
        return;
    }
    if (auto* player = dynamic_cast<World::GamePlayer*>(World::FindPart<World::IPlayer>()))
        player->PlayerController().HitMe(GetTransform().Forward(), mob->GetDamage());
}

void EnemyMove::OnShootEnd()
{
    // Runs before hadHit is cleared below, since OnShootEvent sets that mark.
    if (!hadHit) OnShootEvent();
    if (enemyAnimation != nullptr) enemyAnimation->PlayIdleAnimation();
    if (shootable != nullptr) shootable->ReadyToShoot = false;
    shooting = false;
    hadHit = false;
}

void EnemyMove::OnProcess(float deltaTime)
{
    if (mob == nullptr || !mob->IsAlive()) return;
    if (!CanAttack)
    {
        TimeProcess += deltaTime;
        // The cooldown counts from the attack's start. With TimeToAttack 1.0 and ticks of 0.25 s,
        // the fourth tick reaches 1.0, which is not greater, so the fifth opens the attack and may
        // begin it at once.
        if (TimeProcess > TimeToAttack)
        {
            CanAttack = true;
            TimeProcess = 0.0f;
        }
        else
        {
            shooting = false;
            isFollowAnother = false;
            hadHit = false;
        }
    }
    FixMove::OnProcess(deltaTime);
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr) return;
    // Height counts in this distance. With the default ranges 8 and 4, a player at 10 is ignored,
    // at 6 the creature turns and closes in, and at 3 it attacks if the cooldown is over; exactly
    // 8 and exactly 4 count as inside.
    const float distance = glm::length(player->GetPosition() - GetTransform().Position());
    if (!isFollowAnother && distance <= RangeAttack)
    {
        isFollowAnother = true;
        TurnToPlayer(false);
    }
    if (distance > RangeAttack)
    {
        shooting = false;
        isFollowAnother = false;
        return;
    }
    if (!shooting && distance > RangeShoot) MoveToPlayer();
    if (isFollowAnother && distance <= RangeShoot && !shooting)
    {
        if (shootable != nullptr) shootable->ReadyToShoot = true;
        if (CanAttack)
        {
            shooting = true;
            AttackTurn();
            CanAttack = false;
        }
    }
}

} // namespace Creatures
