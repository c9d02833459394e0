#include "game/Creatures/EnemyMove.h"

#include "game/Creatures/Mob.h"
#include "game/Creatures/Moveable.h"
#include "game/World/GamePlayer.h"
#include "game/World/IPlayer.h"
#include "game/World/ItemLookup.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/PlayerServices.h"
#include "game/World/WorldOperations.h"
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
    if (glm::length(d) < 1e-5f) return;
    t.localRotation = glm::quatLookAt(-glm::normalize(d), glm::vec3(0.0f, 1.0f, 0.0f));
}
} // namespace

void EnemyMove::AttackTurn()
{
    if (moveable != nullptr) moveable->Velocity({0.0f, moveable->Velocity().y, 0.0f});
    if (const auto* player = World::FindPart<World::IPlayer>()) Face(GetTransform(), player->GetPosition());
    _attackTime = 0.0f;
}

void EnemyMove::OnShootEvent()
{
    if (mob == nullptr || !mob->IsAlive()) return;
    hadHit = true;
    auto* player = dynamic_cast<World::GamePlayer*>(World::FindPart<World::IPlayer>());
    if (player == nullptr) return;
    ++blows;
    if (enemytype == World::ItemName::Skeleton)
    {
        const auto* arrow = World::GetItemDefinition(World::ItemName::arrow);
        auto* operations = World::FindPart<World::WorldOperations>();
        if (arrow == nullptr || operations == nullptr) return;
        const glm::vec3 from = GetTransform().Position() + glm::vec3(0.0f, m_size.y * 0.75f, 0.0f);
        glm::vec3 d = player->GetPosition() - from;
        d = glm::length(d) > 1e-5f ? glm::normalize(d) : GetTransform().Forward();
        operations->ThrowArror(from + glm::vec3(0.0f, 0.2f, 0.0f), from, d, *arrow);
        return;
    }
    player->PlayerController().HitMe(GetTransform().Forward(), mob->GetDamage());
}

void EnemyMove::OnShootEnd()
{
    if (!hadHit) OnShootEvent();
    _attackTime = -1.0f;
    shooting = false;
    hadHit = false;
}

void EnemyMove::OnProcess(float deltaTime)
{
    if (mob == nullptr || !mob->IsAlive()) return;
    if (_attackTime >= 0.0f)
    {
        const float before = _attackTime;
        _attackTime += deltaTime;
        if (before < BlowAt && _attackTime >= BlowAt && !hadHit) OnShootEvent();
        if (_attackTime >= AttackLength) OnShootEnd();
    }
    if (!CanAttack)
    {
        TimeProcess += deltaTime;
        if (TimeProcess > TimeToAttack)
        {
            CanAttack = true;
            TimeProcess = 0.0f;
        }
        else if (_attackTime < 0.0f)
        {
            shooting = false;
            isFollowAnother = false;
            hadHit = false;
        }
    }
    FixMove::OnProcess(deltaTime);
    const auto* player = World::FindPart<World::IPlayer>();
    if (player == nullptr) return;
    const float distance = glm::length(player->GetPosition() - GetTransform().Position());
    if (!isFollowAnother && distance <= RangeAttack)
    {
        isFollowAnother = true;
        Face(GetTransform(), player->GetPosition());
        DoMoving();
    }
    if (distance > RangeAttack)
    {
        shooting = false;
        isFollowAnother = false;
        return;
    }
    if (!shooting && distance > RangeShoot) MoveToPlayer();
    if (isFollowAnother && distance <= RangeShoot && !shooting && CanAttack)
    {
        shooting = true;
        AttackTurn();
        CanAttack = false;
    }
}

} // namespace Creatures
