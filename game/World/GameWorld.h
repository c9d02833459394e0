// The voxel world of the game scene: builds the world with the game's terrain
// painter and item catalogue, streams it around the player, runs its clock
// with the day counter, and loads and writes its save. While it exists it is
// the session's world and is registered as the world (Voxel::World), the item
// catalogue, the world's time of day and the world's save (the start-up
// object's focus-loss save and a purchase's save point go through it).
#pragma once

#include "game/Managers/GameHooks.h"
#include "platform/stage/scene/Component.h"

#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>

namespace Voxel
{
class World;
class ItemCatalogue;
class VoxelWorldCollider;
class WorldSounds;
} // namespace Voxel

namespace World
{

class GameSession;
class TreeController;
class FishingRods;

class GameWorld : public Stage::Component,
                  public Managers::IWorldTimeSource,
                  public Managers::IWorldSave
{
public:
    // The world of that session's game: its seed, and where the player finds it.
    explicit GameWorld(GameSession& session);
    ~GameWorld() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    Voxel::World& GetWorld() { return *_world; }
    Voxel::WorldSounds* Sounds() { return _sounds.get(); }
    TreeController& Trees() { return *_trees; }
    bool IsInitialised() const;
    float CurrentTimeOfDay() const override;
    // Writes the world save; false when it could not be written.
    bool Save() override;

    // Where the player stands, for streaming (the player sets it each frame; the spawn point before).
    void SetFocus(const glm::vec3& position) { _focus = position; }
    glm::vec3 Focus() const { return _focus; }
    // The surface spawn point of a new world: the top of the column at the origin.
    glm::vec3 SpawnPoint() const;

    static std::filesystem::path SavePath();
    // The game this world belongs to.
    GameSession& Session() const { return _session; }

private:
    GameSession& _session;
    std::unique_ptr<Voxel::ItemCatalogue> _catalogue;
    std::unique_ptr<Voxel::World> _world;
    std::unique_ptr<Voxel::VoxelWorldCollider> _collider;
    std::unique_ptr<Voxel::WorldSounds> _sounds;
    std::unique_ptr<TreeController> _trees;
    std::unique_ptr<FishingRods> _fishing;
    glm::vec3 _focus{0.0f};
    bool _started = false;
};

} // namespace World
