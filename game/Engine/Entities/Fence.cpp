/*
 * Switches a fence's branches on and off from four flags, found by probing for neighbours around
 * the post. SetEnviroment and OnLoadGame both keep the world and subscribe to its chunk changes,
 * and each change reported runs the probe again. The world subscribed to is remembered in
 * _listening, so the subscription can be moved or dropped later.
 */
#include "game/Engine/Entities/Fence.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/BlockOperations.h"
#include "platform/stage/physics/Collider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

namespace Engine::Entities
{
using Engine::Manager::ServiceLocator;

void Fence::SetEnviroment(Voxel::World& world)
{
    // Set before the branches are updated, because UpdateArroundBranchs returns at once without a
    // world.
    env = &world;
    Subscribe(world);
    UpdateArroundBranchs();
    // The fences around look again too: a fence put next to them is a change of its chunk for them.
    world.RefreshChunk(Voxel::ChunkOfCell(Voxel::WorldCell(GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f))));
}

void Fence::Subscribe(Voxel::World& world)
{
    // A second call for the same world stops here, so the handler is not added twice; a different
    // world first loses the old subscription.
    if (_listening == &world) return;
    if (_listening != nullptr) _listening->onChunkChanged.RemoveTarget(this);
    _listening = &world;
    world.onChunkChanged.Add(Stage::Delegate<void(const Voxel::ChunkCoord&)>::Member<&Fence::OnChunkChanged>(this));
}

void Fence::Show(BranchDirection direction, bool shown)
{
    if (Stage::GameObject* branch = branchs[static_cast<std::size_t>(direction)]) branch->SetActive(shown);
}

void Fence::UpdateArroundBranchs()
{
    if (env == nullptr) return;
    // The probe starts half a unit above the post's origin, at y = 4.5 for a post at y = 4, so a
    // small rounding error in its height does not matter.
    const World::NeighbourFlags n =
        World::BlockOperations::GetNeighbourVoxel(*env, GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f),
                                                  GetGameObject().GetComponentInChildren<Stage::Collider>());
    nfront.assign(1, n.forward ? '1' : '0');
    nback.assign(1, n.back ? '1' : '0');
    nleft.assign(1, n.left ? '1' : '0');
    nright.assign(1, n.right ? '1' : '0');
    Show(BranchDirection::Front, n.forward);
    Show(BranchDirection::Back, n.back);
    Show(BranchDirection::Left, n.left);
    Show(BranchDirection::Right, n.right);
}

void Fence::OnChunkChanged(const Voxel::ChunkCoord&) { UpdateArroundBranchs(); }

void Fence::OnSaveGame(Voxel::SaveMap& map) const
{
    map["nfront"] = nfront;
    map["nback"] = nback;
    map["nleft"] = nleft;
    map["nright"] = nright;
}

void Fence::OnLoadGame(const Voxel::SaveMap& map)
{
    // A missing key reads as an empty string, which hides the branch because only "1" shows it.
    auto read = [&](const char* key) {
        const auto it = map.find(key);
        return it == map.end() ? std::string() : it->second;
    };
    nfront = read("nfront");
    nback = read("nback");
    nleft = read("nleft");
    nright = read("nright");
    Show(BranchDirection::Front, nfront == "1");
    Show(BranchDirection::Back, nback == "1");
    Show(BranchDirection::Left, nleft == "1");
    Show(BranchDirection::Right, nright == "1");
    if (ServiceLocator::ServiceAvailable<Voxel::World>())
    {
        env = ServiceLocator::GetService<Voxel::World>();
        Subscribe(*env);
    }
}

void Fence::OnDestroy()
{
    // The remembered pointer is only compared until it proves to be the registered world; a world
    // destroyed earlier is therefore not touched.
    if (_listening != nullptr && ServiceLocator::ServiceAvailable<Voxel::World>() &&
        ServiceLocator::GetService<Voxel::World>() == _listening)
        _listening->onChunkChanged.RemoveTarget(this);
    _listening = nullptr;
}

} // namespace Engine::Entities
