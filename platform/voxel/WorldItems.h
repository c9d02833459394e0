// The voxel world's item operations: putting a recoverable item object at a
// point, throwing one, throwing a voxel out as a free body (which becomes an
// item when it lands), and the registry of the items lying about. Item
// objects come from the definition's template when one is registered under
// its prefab path, else a small box body is made.
#pragma once

#include "platform/stage/scene/WeakRef.h"
#include "platform/voxel/VoxelCell.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Stage
{
class Collider;
class GameObject;
class Scene;
} // namespace Stage

namespace Voxel
{

class World;
class VoxelPlayer;
class WorldSounds;
class WorldItem;
struct ItemDefinition;

class WorldItems
{
public:
    // Values of the item component's pick mode that mean "picked on approach".
    static constexpr int PickOnApproach = 0;

    WorldItems(World& world, Stage::Scene& scene, VoxelPlayer& player, WorldSounds* sounds = nullptr);
    ~WorldItems();
    WorldItems(const WorldItems&) = delete;
    WorldItems& operator=(const WorldItems&) = delete;

    // Side of the default item box.
    float itemSize = 0.25f;
    // The pick mode number the game's vocabulary gives "picked on approach".
    int pickOnApproachMode = PickOnApproach;

    // A recoverable item at a position (moved by a random point of the unit sphere x 0.25 when asked).
    Stage::GameObject* ItemPut(const glm::vec3& position, const ItemDefinition& definition, bool randomOffset,
                               float quantity = 1.0f);
    // The same, launched along direction at velocity.
    Stage::GameObject* ItemThrow(const glm::vec3& position, const glm::vec3& direction, const ItemDefinition& definition,
                                 float velocity, bool randomOffset, float quantity = 1.0f);
    // A voxel flying out as a free body; it becomes an item when it lands: the given one (a stack
    // thrown from the bags stays what it was), else the item the voxel type drops as.
    Stage::GameObject* VoxelThrow(const glm::vec3& position, const glm::vec3& direction, VoxelType type, float velocity,
                                  const glm::vec4& tint = glm::vec4(1.0f), float quantity = 1.0f,
                                  const ItemDefinition* item = nullptr);
    // Takes in an item object built without these operations (one loaded from a save before the
    // player existed), so that it lives by their rules from now on.
    void Adopt(WorldItem& item);
    // The item a voxel type drops as (its drop item, else the item of its own name); none when absent.
    const ItemDefinition* ItemOfVoxel(VoxelType type) const;

    // The player's character: items never collide with it.
    void SetPlayerCollider(Stage::Collider* collider);
    Stage::Collider* PlayerCollider() const { return _playerCollider.Get(); }

    World& GetWorld() const { return _world; }
    VoxelPlayer& Player() const { return _player; }
    WorldSounds* Sounds() const { return _sounds; }
    Stage::Scene& GetScene() const { return _scene; }
    const std::vector<WorldItem*>& Items() const { return _live; }

private:
    friend class WorldItem;
    Stage::GameObject* MakeBody(const ItemDefinition* definition, const glm::vec3& position);
    void Forget(WorldItem* item);

    World& _world;
    Stage::Scene& _scene;
    VoxelPlayer& _player;
    WorldSounds* _sounds;
    Stage::WeakRef<Stage::Collider> _playerCollider;
    std::vector<WorldItem*> _live;
};

} // namespace Voxel
