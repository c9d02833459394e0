// Releases arrows: for the skeletons and, with the same code, for the
// player's bow (one on each of the player's two models). An arrow leaves from
// `from` (raised by 0.2) along the aim of `direction`, or towards the player
// when the player is the target; the world's ThrowArror launches it.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/World/ItemVocabulary.h"

namespace Engine::Components
{

class ShootAble : public EntityComponent
{
public:
    // How far above the player's feet an arrow aimed at the player goes: the body's centre.
    static constexpr float BodyHeight = 0.9f;
    // True on the player's models.
    bool isFromPlayer = false;
    // The arrow's item definition.
    const World::ItemDefinition* arrow = nullptr;
    // Where the arrow leaves; the aim (its position is also where the aiming ray starts).
    Stage::Transform* from = nullptr;
    Stage::Transform* direction = nullptr;
    bool ReadyToShoot = false;

    // Shoots when ready (and is no longer ready).
    void Shoot(bool targetIsPlayer);
    // The arrow launched, or none (no world, no arrow template).
    Stage::GameObject* ThrowArrow(bool targetIsPlayer);
};

} // namespace Engine::Components
