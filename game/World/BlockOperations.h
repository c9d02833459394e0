// The operations the game adds to the voxel world for block items: making a
// block's damage holder (CreatePlaceholder), wearing a block down and
// breaking it with its cracks, particles, sounds, the player's hunger and its
// drops (DamageBlockItem), throwing a broken chest's contents out
// (AddRecoverableItemFromChest), recoverable items, and looking for a fence's
// neighbours (GetNeighbourVoxel). One lives on the scene's block controller
// object and is registered in the service registry while it exists; it reaches
// the world's items, sounds and particles through the world operations the
// player owns.
#pragma once

#include "game/Engine/Entities/BlockItem.h"
#include "platform/stage/scene/Component.h"
#include "platform/voxel/VoxelCell.h"

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace Stage
{
class Collider;
class GameObject;
} // namespace Stage

namespace Voxel
{
class World;
struct CrosshairHit;
struct ItemDefinition;
struct VoxelDefinition;
} // namespace Voxel

namespace World
{

class VoxelPlaceholder;

// What a fence sees one unit away: to the world's right (+x), left, forward (+z) and back.
struct NeighbourFlags
{
    bool right = false;
    bool left = false;
    bool forward = false;
    bool back = false;
};

class BlockOperations : public Stage::Component
{
public:
    // The world engine's damaged-voxel template: the crack overlay shown on a damaged block.
    static constexpr const char* DamageIndicatorTemplate = "Voxel/DamageIndicator";
    // Chips of a destroyed block.
    static constexpr int DestroyedParticles = 20;

    // The world's damage crack textures, least damaged last (index = left / resistance x count).
    std::vector<std::string> crackTextures;
    // The world's damage duration: a block left alone this long is whole again (from the world content).
    float damageDuration = 3.0f;
    // The player's hunger taking a block's breaking (set by the game; none: no hunger).
    std::function<void(float damage)> takeHungerByHit;
    // Particles spawned so far (chips of hits and of destructions), for the runner and tests.
    int particlesSpawned = 0;

    void Awake() override;
    void OnDestroy() override;

    static BlockOperations* Find();

    // A damage holder attached to the hit's collider (none without one), with the type's resistance.
    VoxelPlaceholder* CreatePlaceholder(const Voxel::VoxelDefinition& voxelType, const Voxel::CrosshairHit& hit);
    void DamageBlockItem(Engine::Entities::BlockItem& b, const Voxel::VoxelDefinition* voxelType,
                         const Voxel::ItemDefinition* item, const Voxel::CrosshairHit& hit, int damage,
                         const std::vector<Engine::Entities::RandomItem>& drops);
    // Throws out every non-empty slot of a chest's bag; the bag stays as it is.
    void AddRecoverableItemFromChest(Engine::Entities::BlockItem& b);
    // A recoverable item of that quantity at the position (moved a little at random when asked).
    Stage::GameObject* AddRecoverableItem(const glm::vec3& position, const Voxel::ItemDefinition& item, float quantity,
                                          bool randomOffset);
    // Four casts of length 1 from p: solid voxels and colliders, never the player's character, self or an
    // item lying about to be picked up.
    static NeighbourFlags GetNeighbourVoxel(const Voxel::World& world, const glm::vec3& p,
                                            const Stage::Collider* self = nullptr);

private:
    Voxel::World* GameWorld() const;
    void Particles(const Voxel::VoxelDefinition& type, const glm::vec3& at, int count, bool destroyed);
    void PlayImpact(const glm::vec3& at);
    void FollowUp(Stage::GameObject& block);
};

} // namespace World
