/*
 * Caches the entity lookup behind a separate flag, so a null result is remembered too and an
 * entity added later is not found.
 */
#include "game/Engine/Components/EntityComponent.h"

namespace Engine::Components
{

Entities::Entity* EntityComponent::Entity()
{
    if (!cached)
    {
        cachedEntity = GetComponent<Entities::Entity>();
        cached = true;
    }
    return cachedEntity;
}

} // namespace Engine::Components
