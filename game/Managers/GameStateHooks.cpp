/*
 * Builds a JSON snapshot of the running game and offers a few calls on the bags and on the world's
 * start. AddToState collects the snapshot from the registered inventory manager and the session's
 * world and player, then lets AddServicesToState add to the same object. WaitForWorld drives the
 * host until the world is ready, so it belongs before a snapshot that should show a finished
 * world. The bag calls do nothing while no inventory manager is registered.
 */
#include "game/Managers/GameStateHooks.h"

#include "game/Managers/ServicesState.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Components/DrawBezier.h"
#include "game/Engine/Components/FishAble.h"
#include "game/Engine/Components/HasToolOnHand.h"
#include "game/Engine/Components/HookMoving.h"
#include "game/Engine/Components/Health.h"
#include "game/Engine/Components/Hunger.h"
#include "game/Engine/Defines/BagName.h"
#include "game/World/GamePlayer.h"
#include "game/World/GameSession.h"
#include "game/World/PlayFirstPersonController.h"
#include "game/World/GameWorld.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/voxel/World.h"

namespace Managers
{

namespace
{
// Looked up on each use and not kept, so a manager registered or removed between calls is noticed.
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
            // A slot that holds an item object is named after that object; the slot's stored name
            // serves only when there is none.
            const auto name = slot.item != nullptr ? World::ItemNameOf(*slot.item) : slot.itemName;
            slots.push_back({{"itemName", World::ToString(name)}, {"quantity", slot.quantity}, {"durability", slot.durability}});
        }
        // Keyed by id, so of two bags with the same id only the later one would remain.
        all[bag->Id] = std::move(slots);
    }
    return all;
}
Stage::Json ToJson(const glm::vec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }
Stage::Json ToJson(const glm::ivec3& v) { return Stage::Json::array({v.x, v.y, v.z}); }

Stage::Json HandState(const Engine::Components::HasToolOnHand* hand)
{
    // Becomes a JSON null, which differs from a hand that exists but holds nothing: that one is an
    // object whose tool is null.
    if (hand == nullptr) return nullptr;
    // Indexed by the numeric value of ToolType. The names must follow the enumeration's order, and
    // a new value needs an entry here, or the index runs past the array.
    static const char* kinds[] = {"None", "Voxel", "Bow", "FishingRob", "Other"};
    const auto* tool = hand->CurrentTool.Get();
    // Both branches are wrapped as Json because the conditional operator needs one common type.
    return {{"toolType", kinds[static_cast<int>(hand->ToolType)]}, {"tool", tool ? Stage::Json(tool->name) : Stage::Json(nullptr)}};
}

// The rod in the current view's hand: whether a line is out, and where its hook stands.
Stage::Json FishingState(const World::PlayFirstPersonController& c)
{
    // Each view has its own hand object, so the state follows the view in use now.
    const auto* hand = c.isThirdPerson ? c.thirdToolOnHand : c.firstToolOnHand;
    const auto* tool = hand ? hand->CurrentTool.Get() : nullptr;
    const auto* rod = tool ? tool->GetComponent<Engine::Components::FishAble>() : nullptr;
    // One answer for no hand, an empty hand and a tool that is not a rod.
    if (rod == nullptr) return nullptr;
    Stage::Json hook = nullptr;
    // The hook stays null when the rod has none, so a rod that is merely held still gives an
    // object.
    if (const auto* h = rod->ItemHook.Get())
    {
        hook = {{"position", ToJson(h->GetTransform().Position())}};
        // The keys below are added to the position only when the hook carries this component;
        // otherwise they are absent, not null.
        if (const auto* moving = h->GetComponent<Engine::Components::HookMoving>())
        {
            hook["state"] = std::string(moving->State());
            hook["inWater"] = moving->IsInWater;
            hook["fishAtHook"] = moving->FishAtHook;
            hook["waited"] = moving->timeFishingProcess;
            hook["wait"] = moving->timeForWaitingFishing;
        }
    }
    const auto* line = rod->drawBezier;
    return {{"hook", hook}, {"line", line != nullptr && line->isDrawing}};
}

Stage::Json PlayerState(World::GamePlayer& player)
{
    auto& c = player.PlayerController();
    const auto& hit = c.Crosshair();
    Stage::Json crosshair = nullptr;
    if (hit.hit)
    {
        crosshair = {{"point", ToJson(hit.point)}, {"normal", ToJson(hit.normal)}, {"distance", hit.distance}};
        // Only a voxel hit has these keys. A hit on something else still reports its point, normal
        // and distance, and no hit at all leaves the whole crosshair null.
        if (hit.IsVoxel())
        {
            crosshair["cell"] = ToJson(hit.cell);
            crosshair["voxelCenter"] = ToJson(hit.voxelCenter);
            crosshair["voxelIndex"] = hit.voxelIndex;
            // The type number is translated to its definition's name, so a reader needs no table
            // of numbers.
            crosshair["voxelType"] = c.GetWorld()->Definitions().Get(hit.voxelType).name;
        }
        crosshair["collider"] = static_cast<bool>(hit.collider);
        crosshair["worldItem"] = static_cast<bool>(hit.item);
        crosshair["onBlock"] = c.CrosshairOnBlock();
    }
    Stage::Json health = nullptr, hunger = nullptr;
    // A controller without this component reports null, not zero health; hunger below works the
    // same way.
    if (const auto* h = c.health)
        health = {{"current", h->GetCurrentHealth()}, {"max", h->GetMaxHealth()}, {"immortal", h->Immortal}};
    if (const auto* h = c.hunger)
        hunger = {{"current", h->GetCurrentHunger()}, {"max", h->GetMaxHunger()}, {"eating", h->isEating},
                  {"healthAction", h->timeToAction}};
    // The armour worn: helmet, chest plate, leggings, boots.
    Stage::Json armour = Stage::Json::array();
    // Without the inventory manager or the equipment bag the array stays empty. An empty slot adds
    // a null instead, so that each later piece keeps its position.
    if (const auto* bags = Bags())
        if (const auto* worn = bags->GetInventory(Engine::Defines::BagName::CharEquipments))
            for (const auto& slot : worn->Items())
                armour.push_back(slot.IsEmpty() ? Stage::Json(nullptr)
                                                : Stage::Json{{"itemName", World::ToString(slot.itemName)},
                                                              {"durability", slot.durability}});
    // The home point at the feet, as position is; the player data keeps the character's centre.
    const glm::vec3 feetOffset(0.0f, c.characterHeight * 0.5f, 0.0f);
    // With a characterHeight of 1.8, a home kept at height 65.9 is reported as 65.0. The knockBack
    // flag is an exact comparison, so any remainder of the force, however small, still reads as
    // true.
    return {{"position", ToJson(player.GetPosition())},
            {"velocity", ToJson(c.Velocity())},
            {"yaw", c.Yaw()},
            {"pitch", c.Pitch()},
            {"grounded", c.IsGrounded()},
            {"inWater", c.IsInWater()},
            {"flying", c.IsFlying()},
            {"selected", player.GetSelectedItemIndex()},
            {"thirdPerson", c.isThirdPerson},
            {"home", ToJson(player.Home() - feetOffset)},
            {"lifeStarted", c.LifeStarted()},
            {"health", health},
            {"hunger", hunger},
            {"armour", armour},
            {"knockBack", c.externalForce != glm::vec3(0.0f)},
            {"eating", c.isEating},
            {"bowing", c.isBowing},
            {"hands", {{"first", HandState(c.firstToolOnHand)}, {"third", HandState(c.thirdToolOnHand)}}},
            {"fishing", FishingState(c)},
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

// Waits by running the game itself, not by sleeping. It also returns when the time runs out, so a
// caller that depends on the world has to check it afterwards.
void WaitForWorld(Stage::Host& host, const World::GameSession& session)
{
    // The scene is built in the frame after the load; then the start area streams in.
    constexpr int MaxFrames = 60 * 60;
    // At most 3600 steps of 1/60 second, which is 60 seconds of game time; the real time taken may
    // differ.
    for (int frame = 0; frame < MaxFrames; ++frame)
    {
        // Fetched again on each pass, because the session may have no world during the first
        // frames. The test precedes the step, so a world that is already initialised costs no
        // frame.
        auto* world = session.GetGameWorld();
        if (world != nullptr && world->IsInitialised()) return;
        host.Step(1.0 / 60);
    }
    // Logged only for a world that exists but is unfinished; a session still without one ends the
    // wait with no message.
    if (session.GetGameWorld() != nullptr)
        Stage::Log::Error("the world did not finish initialising within a minute of game time");
}

// A section whose source does not exist is left out entirely, so a reader must test for the key.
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
    // Tested apart from the world, so either section can appear without the other.
    if (auto* player = session.GetGamePlayer()) state["player"] = PlayerState(*player);
    // Called on every path and last, when the sections above are already in the object.
    AddServicesToState(state);
}

} // namespace Managers
