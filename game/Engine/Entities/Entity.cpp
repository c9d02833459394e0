#include "game/Engine/Entities/Entity.h"

#include "game/Engine/Components/KillTrigger.h"

namespace Engine::Entities
{

void Entity::Start()
{
    env = findWorld ? findWorld() : nullptr;
    if (ensureLightEffect) ensureLightEffect(GetGameObject());
}

bool Entity::Kill(bool trigger)
{
    if (!_isAlive) return false;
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
