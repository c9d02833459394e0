#include "game/Managers/GameStateHooks.h"

#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameSession.h"
#include "game/World/GameWorld.h"
#include "platform/voxel/FirstPersonController.h"
#include "platform/stage/Host.h"
#include "platform/stage/Log.h"
#include "platform/voxel/World.h"

namespace Managers
{

namespace
{
Engine::Manager::ManagerInventory* Bags()
{
    using Engine::Manager::ManagerInventory;
    using Engine::Manager::ServiceLocator;
    return ServiceLocator::ServiceAvailable<ManagerInventory>() ? ServiceLocator::GetService<ManagerInventory>() : nullptr;
}

// Every bag by id: its slots as item name, quantity and durability.
Stage::Json BagsState(const Engine::Manager::ManagerInventory& bags)
{
    Stage::Json all = Stage::Json::object();
    for (const auto& bag : bags.Inventories())
    {
        Stage::Json slots = Stage::Json::array();
        for (const auto& slot : bag->Items())
        {
            const auto name = slot.item != nullptr ? World::ItemNameOf(*slot.item) : slot.itemName;
            slots.push_back({{"itemName", World::ToString(name)}, {"quantity", slot.quantity}, {"durability", slot.durability}});
        }
        all[bag->Id] = std::move(slots);
    }
    return all;
}
Stage::Json ToJson(const glm::vec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }
Stage::Json ToJson(const glm::ivec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }

Stage::Json PlayerState(World::GamePlayer& player)
{
    auto& c = player.Controller();
    const auto& hit = c.Crosshair();
    Stage::Json crosshair = nullptr;
    if (hit.hit)
    {
        crosshair = {{"point", ToJson(hit.point)}, {"normal", ToJson(hit.normal)}, {"distance", hit.distance}};
        if (hit.IsVoxel())
        {
            crosshair["cell"] = ToJson(hit.cell);
            crosshair["voxelCenter"] = ToJson(hit.voxelCenter);
            crosshair["voxelIndex"] = hit.voxelIndex;
            crosshair["voxelType"] = c.GetWorld()->Definitions().Get(hit.voxelType).name;
        }
        crosshair["collider"] = static_cast<bool>(hit.collider);
        crosshair["worldItem"] = static_cast<bool>(hit.item);
    }
    return {{"position", ToJson(player.GetPosition())},
            {"velocity", ToJson(c.Velocity())},
            {"yaw", c.Yaw()},
            {"pitch", c.Pitch()},
            {"grounded", c.IsGrounded()},
            {"inWater", c.IsInWater()},
            {"flying", c.IsFlying()},
            {"selected", player.GetSelectedItemIndex()},
            {"thirdPerson", false},
            {"home", ToJson(player.Home())},
            {"crosshair", crosshair}};
}
} // namespace

void SaveBagsIfRegistered()
{
    if (auto* bags = Bags()) bags->Save();
}

void PrepareBagsForNewGame()
{
    if (auto* bags = Bags()) bags->PrepareForNewGame();
}

void WaitForWorld(Stage::Host& host, const World::GameSession& session)
{
    // The scene is built in the frame after the load; then the start area streams in.
    constexpr int MaxFrames = 60 * 60;
    for (int frame = 0; frame < MaxFrames; ++frame)
    {
        auto* world = session.GetGameWorld();
        if (world != nullptr && world->IsInitialised()) return;
        host.Step(1.0 / 60);
    }
    if (session.GetGameWorld() != nullptr)
        Stage::Log::Error("the world did not finish initialising within a minute of game time");
}

void AddToState(Stage::Json& state, const World::GameSession& session)
{
    if (const auto* bags = Bags()) state["bags"] = BagsState(*bags);
    if (auto* game = session.GetGameWorld())
    {
        auto& world = game->GetWorld();
        state["world"] = {{"chunks", world.ChunkCount()},
                          {"pendingChunks", world.PendingChunkCount()},
                          {"initialised", world.IsInitialised()},
                          {"timeOfDay", world.Clock().TimeOfDay()},
                          {"isDay", world.Clock().IsDay()},
                          {"seed", world.Seed()},
                          {"trees", world.TreeCounter() + 1},
                          {"changedVoxels", world.ChangedVoxelCount()}};
    }
    if (auto* player = session.GetGamePlayer()) state["player"] = PlayerState(*player);
}

} // namespace Managers
