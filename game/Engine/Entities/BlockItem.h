// A block item: a scene object that stands in a voxel cell and behaves like a
// block (a chest, a furnace, a crafting table, a door, a gate, a fence). It
// knows its item definition and the voxel type whose resistance, cracks and
// particles it uses, is worn down by the player's hits through a damage
// holder made on the first hit, drops its items when broken, and is listed
// in the scene's ControllerBlock under its kind while it is enabled.
//
// A placed block item (not picked up by walking near it) is kept in the world
// save under its template's path: the string maps of its ItemData, its Fence
// and its facing. A loose one (a broken chest lying about) is an item to pick
// up, of an item's size, and is not saved as a block.
#pragma once

#include "game/Engine/Entities/Entity.h"
#include "game/World/ItemName.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/voxel/ISaveGameObject.h"
#include "platform/voxel/VoxelDefinition.h"

#include <optional>
#include <vector>

namespace Voxel
{
class World;
struct CrosshairHit;
struct ItemDefinition;
} // namespace Voxel

namespace World
{
class VoxelPlaceholder;
}

namespace Engine::Entities
{

// One entry of a drop list: between randomMin and randomMax (both included) units of item.
struct RandomItem
{
    const Voxel::ItemDefinition* item = nullptr;
    int randomMin = 0;
    int randomMax = 0;
};

class BlockItem : public Entity, public Voxel::ISaveGameObject
{
public:
    // The size of a block lying about as an item, against its placed size.
    static constexpr float LooseScale = 0.3f;

    // The voxel type whose resistance, cracks and particles the object uses (none: any hit breaks it).
    const Voxel::VoxelDefinition* voxelType = nullptr;
    // What the object is; its ItemName keys the registry.
    const Voxel::ItemDefinition* item = nullptr;
    // Drops when broken; when empty, item itself is dropped.
    std::vector<RandomItem> items;
    // The damage holder, made on the first hit.
    Stage::WeakRef<World::VoxelPlaceholder> placeholder;

    const Voxel::ItemDefinition* Item() const { return item; }
    World::VoxelPlaceholder* Placeholder() const { return placeholder.Get(); }
    bool IsFence() const;
    // The object has an ItemAnimation and it is open.
    bool IsOpen() const;
    // The object is a world item picked up on approach (such objects are picked up, not hit).
    bool CanPickOnApproach() const;

    // A hit of the player with its block damage: false when nothing happened (a loose item).
    bool HitBlockItem(Voxel::World& world, const Voxel::CrosshairHit& hit, int damage);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::string SaveKind() const override;
    glm::vec3 SavePosition() const override;
    void OnSaveGame(Voxel::SaveMap& map) override;
    void OnLoadGame(const Voxel::SaveMap& map) override;

    // The kind the world save files the object under (its template's path).
    std::string saveKind;
    // A chest's bag size, used when its bag is made the first time it opens (0: not a chest).
    int chestSlots = 0;

private:
    Voxel::World* _savedIn = nullptr;
    std::optional<World::ItemName> _listedAs;
};

} // namespace Engine::Entities
