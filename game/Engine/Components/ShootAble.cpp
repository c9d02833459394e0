#include "game/Engine/Components/ShootAble.h"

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
        const glm::vec3 to = ServiceLocator::GetService<World::IPlayer>()->GetPosition() - from->Position();
        if (glm::length(to) > 1e-5f) d = glm::normalize(to);
    }
    return ServiceLocator::GetService<World::WorldOperations>()->ThrowArror(
        from->Position() + glm::vec3(0.0f, 0.2f, 0.0f), aim.Position(), d, *arrow);
}

} // namespace Engine::Components
