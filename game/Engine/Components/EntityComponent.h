// The base of the game's components: finds the Entity on the same object on
// first use and forwards the alive flag, kill and resurrect to it.
#pragma once

#include "game/Engine/Entities/Entity.h"
#include "platform/stage/scene/Component.h"

namespace Engine::Components
{

class EntityComponent : public Stage::Component
{
public:
    bool cached = false;
    Entities::Entity* cachedEntity = nullptr;

    // The entity of this object, looked up once (also when there is none).
    Entities::Entity* Entity();
    // Only for components whose object has an entity.
    bool IsAlive() { return Entity()->IsAlive(); }
    bool Kill(bool trigger) { return Entity()->Kill(trigger); }
    bool Resurrect() { return Entity()->Resurrect(); }
};

} // namespace Engine::Components
