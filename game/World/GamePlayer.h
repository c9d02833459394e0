// The player of the game scene on the voxel engine's first-person controller:
// its hot bar and backpack are the game's "bag8" and "bag16" bags, what does
// not fit is thrown in front of it, and its start point is its home. While it
// exists it is the session's player and is registered as the player (IPlayer)
// and as the source of the home point the player data saves.
#pragma once

#include "game/Managers/GameHooks.h"
#include "game/World/IPlayer.h"
#include "platform/stage/Component.h"
#include "platform/voxel/IPlayerBags.h"

#include <memory>

namespace Voxel
{
class FirstPersonController;
class VoxelPlayer;
class WorldItems;
} // namespace Voxel

namespace World
{

class GameSession;

class GamePlayer : public Stage::Component,
                   public IPlayer,
                   public Voxel::IPlayerBags,
                   public Managers::IPlayerHomeSource
{
public:
    // The player of that session's game, in the session's world.
    explicit GamePlayer(GameSession& session);
    ~GamePlayer() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    Voxel::FirstPersonController& Controller() { return *_controller; }
    Voxel::VoxelPlayer& Player() { return *_player; }
    Voxel::WorldItems& Items() { return *_items; }
    glm::vec3 Home() const { return _home; }
    void SetHome(const glm::vec3& home);

    // IPlayer
    int GetSelectedItemIndex() const override;
    void SetSelectedItemIndex(int index) override;
    void ShowSelectedItem() override;
    bool ThrowItem(const InventoryItem& item) override;
    glm::vec3 GetPosition() const override;
    void PlayPickupSound() override;

    // IPlayerBags
    int HotBarSlotCount() const override;
    Voxel::BagSlotView HotBarSlot(int index) const override;
    Voxel::BagSlotView ConsumeOne(int index) override;
    bool CanAddItem(const Voxel::ItemDefinition& item) const override;
    float PickUpItem(const Voxel::ItemDefinition& item, float quantity) override;
    float AddItems(const Voxel::ItemDefinition& item, float quantity) override;

    // IPlayerHomeSource
    glm::vec3 CurrentHomePoint() const override { return _home; }

private:
    GameSession& _session;
    std::unique_ptr<Voxel::VoxelPlayer> _player;
    std::unique_ptr<Voxel::WorldItems> _items;
    Voxel::FirstPersonController* _controller = nullptr;
    glm::vec3 _home{0.0f};
};

} // namespace World
