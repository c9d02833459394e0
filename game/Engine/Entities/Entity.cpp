/*
 * Keeps one alive flag per object; Kill and Resurrect flip it and return false when there is
 * nothing to flip.
 */
#include "game/Engine/Entities/Entity.h"

#include "game/Engine/Components/KillTrigger.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/voxel/World.h"

namespace Engine::Entities
{

void Entity::Start()
{
    using Engine::Manager::ServiceLocator;
    env = ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
    if (ensureLightEffect) ensureLightEffect(GetGameObject());
}

bool Entity::Kill(bool trigger)
{
    if (!_isAlive) return false;
    // Cleared before the trigger fires, so a trigger that calls Kill again gets false and does not
    // fire twice.
    _isAlive = false;
    if (trigger)
        if (auto* killTrigger = GetComponent<Components::KillTrigger>()) killTrigger->Trigger();
    return true;
}

bool Entity::Resurrect()
{
    if (_isAlive) return false;
    _isAlive = true;
    return true;
}

} // namespace Engine::Entities
