// Planted things that grow on a timer: a placed item object that carries a
// GrowProcess counts the time it has grown (kept in the world save as
// "timeProcess") and changes stage once it has grown longer than its stage's
// time. WheatProcess replaces itself with the next stage's item object (the
// last stage carries no growth component, so growth ends there);
// SaplingProcess turns into a tree. A plant dies with its ground: when the
// voxel under its cell is destroyed, its object is destroyed. A growing item
// lying about to be picked up (a seed a harvest dropped) is not a plant: it
// does not grow and is not saved.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/ISaveGameObject.h"

#include <string>

namespace Voxel
{
class World;
struct ItemDefinition;
} // namespace Voxel

namespace World
{

class GrowProcess : public Engine::Components::EntityComponent, public Voxel::ISaveGameObject
{
public:
    float timeToGrow = 0.0f;                          // seconds this stage grows
    const Voxel::ItemDefinition* nextStage = nullptr; // the item whose object replaces this one
    float timeProcess = 0.0f;                         // seconds grown so far; saved
    Voxel::World* env = nullptr;                      // found at start when not given
    Voxel::ChunkCoord myChunk{0};
    int myVoxelIndex = -1;
    // The kind the world save files the object under (its template's path).
    std::string saveKind;

    ~GrowProcess() override;

    void SetChunkVoxel(const Voxel::ChunkCoord& chunk, int voxelIndex);
    void SetChunkVoxelForNextState(GrowProcess& next) const { next.SetChunkVoxel(myChunk, myVoxelIndex); }
    // The stage change; each kind overrides it. Called every frame while the stage is over.
    virtual void PutNextStage() {}

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string SaveKind() const override { return saveKind; }
    glm::vec3 SavePosition() const override;
    void OnSaveGame(Voxel::SaveMap& map) override;
    void OnLoadGame(const Voxel::SaveMap& map) override;

    // The voxel under the cell (chunk, voxelIndex) is about to go: the plant standing there goes too.
    void OnVoxelUnderBeforeDestroyed(const Voxel::ChunkCoord& chunk, int voxelIndex);

private:
    void Detach();
    bool _attached = false;
    bool _lying = false; // an item lying about, not a plant
};

class WheatProcess : public GrowProcess
{
public:
    void PutNextStage() override;
};

class SaplingProcess : public GrowProcess
{
public:
    int tree = -1; // the tree model's index
    int offsetX = 0;
    int offsetY = 0; // along the world's z axis

    void PutNextStage() override;
};

} // namespace World
