// The player object of the game scene: the voxel engine's player (hot-bar
// selection, hit values) over the game's "bag8" and "bag16" bags, the world's
// item objects and the game's world operations, driven by the game's player
// controller (PlayFirstPersonController) on the same scene object. What does
// not fit the bags is thrown in front of it. While it exists it is
// registered as the player (IPlayer) and as the source of the home point the
// player data saves.
#pragma once

#include "game/Managers/GameHooks.h"
#include "game/World/IPlayer.h"
#include "platform/stage/scene/Component.h"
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

class GameWorld;
class PlayFirstPersonController;
class WorldOperations;

class GamePlayer : public Stage::Component,
                   public IPlayer,
                   public Voxel::IPlayerBags,
                   public Managers::IPlayerHomeSource
{
public:
    GamePlayer();
    ~GamePlayer() override;

    // The game's world, given before the player object becomes active.
    void SetWorld(GameWorld& world) { _game = &world; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The controller as the voxel engine's (movement, look, crosshair) and as the game's player.
    Voxel::FirstPersonController& Controller();
    PlayFirstPersonController& PlayerController() { return *_controller; }
    Voxel::VoxelPlayer& Player() { return *_player; }
    Voxel::WorldItems& Items() { return *_items; }
    WorldOperations& Operations() { return *_operations; }
    // The home point where the player data keeps it: the character's centre.
    glm::vec3 Home() const;

    // Damage to blocks: the selected item's block damage, values below 2 counting as 1; 1 with nothing.
    int GetHitDamage() const;
    // Damage to creatures: the selected item's three-tier draw (a missing tier or nothing selected
    // counts as 1), doubled while the strength potion is active.
    float GetToolDamage() const;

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
    glm::vec3 CurrentHomePoint() const override { return Home(); }

    static GamePlayer* Instance() { return _instance; }

private:
    GameWorld* _game = nullptr;
    std::unique_ptr<Voxel::VoxelPlayer> _player;
    std::unique_ptr<Voxel::WorldItems> _items;
    std::unique_ptr<WorldOperations> _operations;
    PlayFirstPersonController* _controller = nullptr;
    static inline GamePlayer* _instance = nullptr;
};

} // namespace World
