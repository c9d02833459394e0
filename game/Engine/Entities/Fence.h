// A fence post that grows a branch (a pair of rails) towards each neighbour
// standing next to it: a voxel or another object one unit to the world's
// front (+z), back, left (-x) or right. It keeps which branches it shows in
// four flags ("1" or "0") that the world save keeps under "nfront", "nback",
// "nleft" and "nright", and looks again whenever a chunk of the world changes
// (a neighbour placed or broken; a fence put down reports its chunk changed).
#pragma once

#include "game/Engine/Entities/Entity.h"
#include "platform/voxel/ChunkCoord.h"
#include "platform/voxel/ISaveGameObject.h"

#include <array>
#include <string>

namespace Engine::Entities
{

enum class BranchDirection
{
    Front = 0,
    Back = 1,
    Left = 2,
    Right = 3,
};

class Fence : public Entity
{
public:
    // In the order of BranchDirection.
    std::array<Stage::GameObject*, 4> branchs{};
    std::string nfront = "0";
    std::string nback = "0";
    std::string nleft = "0";
    std::string nright = "0";

    // When placed by the player: keeps the world, listens to its chunk changes and grows its branches;
    // its chunk is reported changed, so the fences around grow theirs towards it.
    void SetEnviroment(Voxel::World& world);
    void UpdateArroundBranchs();
    void OnChunkChanged(const Voxel::ChunkCoord& chunk);
    void OnSaveGame(Voxel::SaveMap& map) const;
    // Shows each branch whose saved flag is "1" (a missing key counts as not) and listens to the world;
    // the branches are looked at again at the next chunk change.
    void OnLoadGame(const Voxel::SaveMap& map);

    void OnDestroy() override;

private:
    void Subscribe(Voxel::World& world);
    void Show(BranchDirection direction, bool shown);
    Voxel::World* _listening = nullptr;
};

} // namespace Engine::Entities
