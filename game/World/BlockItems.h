// The placed block items of the game scene as the player and the runner use
// them: what a block is, hitting it, opening and closing it (doors and gates
// on two sides, chests on one, tables and furnaces through their bag
// screens), a chest's bag, fences getting the world, placed objects facing
// the player and growing plants their cell. It lives on the scene's block
// controller object beside ControllerBlock and BlockOperations, registers
// itself as IBlockItems while it exists, and gives every entity the voxel
// light effect.
#pragma once

#include "game/World/PlayerServices.h"
#include "platform/stage/scene/Component.h"

#include <string>

namespace Engine::Entities
{
class BlockItem;
}

namespace Stage
{
class Scene;
}

namespace World
{

class BlockItems : public Stage::Component, public IBlockItems
{
public:
    void Awake() override;
    void OnDestroy() override;

    bool IsBlockItem(const Stage::GameObject& object) const override;
    ItemName Kind(const Stage::GameObject& block) const override;
    bool CanPickOnApproach(const Stage::GameObject& block) const override;
    bool IsFence(const Stage::GameObject& block) const override;
    bool HitBlockItem(Stage::GameObject& block, Voxel::World& world, const Voxel::CrosshairHit& hit, int damage) override;
    bool HasItemAnimation(const Stage::GameObject& block) const override;
    bool IsOpen(const Stage::GameObject& block) const override;
    void PlayOpenAnimation(Stage::GameObject& block) override;
    void PlayOpenAnimation(Stage::GameObject& block, const Stage::Transform& object, const Stage::Transform& player) override;
    void PlayCloseAnimation(Stage::GameObject& block, bool isFence) override;
    void AddEndRunCallback(Stage::GameObject& block, std::function<void()> callback) override;
    bool IsDoor(const Stage::GameObject& block) const override;
    bool ActiveBlock(Stage::GameObject& block) override;
    void SetGrowCell(Stage::GameObject& placed, const Voxel::ChunkCoord& chunk, int voxelIndex) override;
    bool SetFenceEnviroment(Stage::GameObject& placed, Voxel::World& world) override;
    void FaceToPlayer(Stage::GameObject& placed, const Stage::Transform& arms) override;

    // The block item of an object or of the object its collider belongs to.
    static Engine::Entities::BlockItem* BlockOf(const Stage::GameObject& object);
    // A chest's bag ("chest" + its id), made with the chest's slot count the first time; empty for a
    // block that is not a chest or has no identity.
    static std::string EnsureChestBag(const Stage::GameObject& block);
};

// The scene's block controller object: ControllerBlock, BlockOperations (with the packaged block
// content: templates and crack textures) and BlockItems.
Stage::GameObject* AddBlockController(Stage::Scene& scene);

} // namespace World
