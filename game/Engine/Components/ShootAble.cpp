#include "game/Engine/Components/ShootAble.h"

#include "game/Creatures/ArrowFlying.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/scene/GameObject.h"

namespace Engine::Components
{
using Manager::ServiceLocator;

void ShootAble::Shoot(bool targetIsPlayer)
{
    if (!ReadyToShoot) return;
    ReadyToShoot = false;
    ThrowArrow(targetIsPlayer);
}

Stage::GameObject* ShootAble::ThrowArrow(bool targetIsPlayer)
{
    if (!ServiceLocator::ServiceAvailable<World::WorldOperations>() || arrow == nullptr || from == nullptr)
        return nullptr;
    const Stage::Transform& aim = direction ? *direction : *from;
    glm::vec3 d = aim.Forward();
    if (targetIsPlayer && ServiceLocator::ServiceAvailable<World::IPlayer>())
    {
        // At the player's body (its transform's centre), not at the feet: an arrow aimed at the feet
        // meets the ground in front of them.
        const glm::vec3 body = ServiceLocator::GetService<World::IPlayer>()->GetPosition() + glm::vec3(0.0f, BodyHeight, 0.0f);
        const glm::vec3 to = body - from->Position();
        if (glm::length(to) > 1e-5f) d = glm::normalize(to);
    }
    Stage::GameObject* shot = ServiceLocator::GetService<World::WorldOperations>()->ThrowArror(
        from->Position() + glm::vec3(0.0f, 0.2f, 0.0f), aim.Position(), d, *arrow);
    // The arrow knows whose it is: the player's never hurts the player, a creature's never a creature.
    if (shot != nullptr)
        if (auto* flying = shot->GetComponent<Creatures::ArrowFlying>()) flying->FromPlayer = isFromPlayer;
    return shot;
}

} // namespace Engine::Components
