// The operations the game adds to the voxel world for the player's actions
// and the parts that act like the player: putting an item object, launching
// an arrow, the crumbs of eating, summoning a creature, item look-ups, and
// planting a sapling voxel. It owns the world's particle pool (the crumbs and
// chips every part spawns from). While it exists it is registered in the
// service registry.
#pragma once

#include "game/Engine/Manager/Data/CraftTag.h"
#include "game/World/ItemVocabulary.h"
#include "platform/stage/animation/ParticlePool.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/VoxelCell.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Stage
{
class GameObject;
class Host;
} // namespace Stage

namespace Voxel
{
class World;
class WorldItems;
struct CrosshairHit;
} // namespace Voxel

namespace World
{

class WorldOperations
{
public:
    // Arrows fly at this speed, corrected towards what a ray of this reach from the aim meets.
    static constexpr float ArrowSpeed = 60.0f;
    static constexpr float ArrowAimReach = 20.0f;

    WorldOperations(Stage::Host& host, Voxel::World& world, Voxel::WorldItems& items);
    ~WorldOperations();
    WorldOperations(const WorldOperations&) = delete;
    WorldOperations& operator=(const WorldOperations&) = delete;

    Voxel::World& GetWorld() const { return _world; }
    Voxel::WorldItems& Items() const { return _items; }
    Stage::ParticlePool& Particles() { return _particles; }

    // A recoverable item object of one unit at the position; none when it could not be made.
    Stage::GameObject* ItemPut(const glm::vec3& position, const ItemDefinition& definition, bool randomOffset);
    // The arrow object of the definition's template, launched; none when the definition has no template.
    Stage::GameObject* ThrowArror(const glm::vec3& position, const glm::vec3& rayOrigin, glm::vec3 direction,
                                  const ItemDefinition& arrow);
    // Crumbs of food at the hit point, pushed along forward; fewer when the pool runs out.
    void AddParticlesFood(int count, Voxel::VoxelType voxelType, const Voxel::CrosshairHit& hit,
                          const glm::vec3& forward);
    // A creature through the scene's creature registry (nothing while there is none).
    void SummonMob(ItemName kind, const glm::vec3& position, bool limitMax);
    const ItemDefinition* GetItemDefinitionFromAllItem(ItemName name) const;
    // Every item of that type and station, in the catalogue's order.
    std::vector<ItemName> GetItemsByType(ItemType itemType, Engine::Manager::CraftTag craftTag) const;
    // Sets a sapling voxel; refused on solid content.
    bool CreateSapling(const Voxel::ChunkCoord& chunk, int voxelIndex, Voxel::VoxelType voxelType);

    // Moves the particles on (once per frame).
    void Update(float seconds) { _particles.Update(seconds); }

private:
    Stage::Host& _host;
    Voxel::World& _world;
    Voxel::WorldItems& _items;
    Stage::ParticlePool _particles;
};

} // namespace World
