// An arrow in flight, shot by the player's bow or by a skeleton. It keeps
// pointing along its velocity (its model lies along its local vertical axis).
// On its first contact it stops: an arrow that meets another arrow goes at
// once; the player's arrow hurts the creature it meets (and goes), a
// creature's arrow hurts the player it meets (and goes); anything else holds
// it stuck for 2.1 s before it goes. The player's own arrow never touches the
// player. Its damage is one of the three tiers of its item definition, drawn
// per hit (three in four the first, one in five the second, one in twenty the
// third; a tier it lacks deals 0). An arrow lying in the world as an item to
// pick up (a skeleton's drop) is not in flight and ignores contacts.
#pragma once

#include "game/Engine/Components/EntityComponent.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Stage
{
class Rigidbody;
}

namespace Voxel
{
struct ItemDefinition;
}

namespace Creatures
{

class ArrowFlying : public Engine::Components::EntityComponent
{
public:
    // The template path of the arrow (the arrow item's template).
    static constexpr std::string_view TemplatePath = "Items/arrow";
    static constexpr const char* DestroyTimer = "ArrowFlying.DestroyMe";
    static constexpr float StuckSeconds = 2.1f;
    // A creature struck by an arrow is pushed at this speed.
    static constexpr float HitVelocity = 6.0f;

    bool FromPlayer = false;
    Stage::Rigidbody* rigidBody = nullptr;

    // One draw of the arrow's damage from its item definition's tiers (no definition: 0).
    float GetDamage() const;
    void DestroyMe();
    // Stuck after a contact (waiting to go), or gone.
    bool IsStuck() const { return _stuck; }
    const Voxel::ItemDefinition* Definition() const;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Stage::Collision& collision) override;

private:
    bool InFlight() const;
    glm::vec3 _lastVelocity{0.0f};
    bool _stuck = false;
};

// Registers the arrow's template (ArrowFlying::TemplatePath): a small dynamic body with continuous
// detection, a box collider, the flight and the arrow's item data, drawn with the arrow item's look.
void RegisterArrowTemplate();

} // namespace Creatures
