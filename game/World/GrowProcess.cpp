#include "game/World/GrowProcess.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/WorldOperations.h"
#include "platform/stage/core/Delegate.h"
#include "platform/stage/physics/BoxCollider.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace World
{

using Engine::Manager::ServiceLocator;

GrowProcess::~GrowProcess()
{
    Detach();
}

void GrowProcess::SetChunkVoxel(const Voxel::ChunkCoord& chunk, int voxelIndex)
{
    myChunk = chunk;
    myVoxelIndex = voxelIndex;
}

void GrowProcess::Start()
{
    if (env == nullptr && ServiceLocator::ServiceAvailable<Voxel::World>())
        env = ServiceLocator::GetService<Voxel::World>();
    // An item lying about to be picked up (a seed dropped by a harvest) is not planted: it neither
    // grows nor is kept in the save as a plant.
    if (auto* item = GetComponent<Voxel::WorldItem>(); item && item->canPickOnApproach)
    {
        _lying = true;
        // It lies as items do: an item's size, falling to the ground, rather than standing as a plant.
        if (auto* body = GetComponent<Stage::Rigidbody>()) body->isKinematic = false;
        if (auto* box = GetComponent<Stage::BoxCollider>())
        {
            box->size = glm::vec3(0.25f);
            box->center = glm::vec3(0.0f, 0.125f, 0.0f);
        }
        return;
    }
    if (env == nullptr || _attached) return;
    if (myVoxelIndex < 0)
    {
        // Not told its cell (a plant loaded from the save): the cell its object stands in.
        const glm::ivec3 cell = Voxel::WorldCell(GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        SetChunkVoxel(Voxel::ChunkOfCell(cell), Voxel::IndexOfCell(cell));
    }
    env->onVoxelUnderDestroyed.Add(
        Stage::Delegate<void(const Voxel::ChunkCoord&,
                             int)>::Member<&GrowProcess::OnVoxelUnderBeforeDestroyed>(this));
    env->RegisterSavedObject(this);
    _attached = true;
}

void GrowProcess::Detach()
{
    if (!_attached || env == nullptr) return;
    env->onVoxelUnderDestroyed.RemoveTarget(this);
    env->UnregisterSavedObject(this);
    _attached = false;
}

void GrowProcess::OnDestroy()
{
    // The world goes before the scene's objects only when the scene ends; it is then no longer registered.
    if (env != nullptr && !(ServiceLocator::ServiceAvailable<Voxel::World>() &&
                            ServiceLocator::GetService<Voxel::World>() == env))
        _attached = false;
    Detach();
}

void GrowProcess::Update()
{
    if (_lying) return;
    timeProcess += static_cast<float>(GetHost().GetTime().deltaTime);
    if (timeToGrow < timeProcess) PutNextStage();
}

glm::vec3 GrowProcess::SavePosition() const
{
    return GetTransform().Position();
}

void GrowProcess::OnSaveGame(Voxel::SaveMap& map)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(timeProcess));
    map["timeProcess"] = text;
}

void GrowProcess::OnLoadGame(const Voxel::SaveMap& map)
{
    timeProcess = 0.0f;
    auto it = map.find("timeProcess");
    if (it == map.end()) return;
    float value = 0.0f;
    const auto& text = it->second;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && std::isfinite(value)) timeProcess = value;
}

void GrowProcess::OnVoxelUnderBeforeDestroyed(const Voxel::ChunkCoord& chunk, int voxelIndex)
{
    if (chunk == myChunk && voxelIndex == myVoxelIndex) Stage::GameObject::Destroy(&GetGameObject());
}

void WheatProcess::PutNextStage()
{
    if (env == nullptr || nextStage == nullptr || !ServiceLocator::ServiceAvailable<WorldOperations>())
        return;
    Stage::GameObject* next =
        ServiceLocator::GetService<WorldOperations>()->ItemPut(GetTransform().Position(), *nextStage, false);
    if (next == nullptr) return; // tried again next frame
    if (auto* grow = next->GetComponent<GrowProcess>()) SetChunkVoxelForNextState(*grow);
    Stage::GameObject::Destroy(&GetGameObject());
    SetEnabled(false);
}

void SaplingProcess::PutNextStage()
{
    if (env == nullptr) return;
    // The sapling voxel planted in the plant's cell goes; the tree grows from the ground under it.
    if (env->FindChunk(myChunk) != nullptr &&
        env->FindChunk(myChunk)->TypeAt(myVoxelIndex) != Voxel::AirVoxel)
        env->FastDestroy(myChunk, myVoxelIndex, true);
    const glm::ivec3 ground = Voxel::CellOf(myChunk, myVoxelIndex) - glm::ivec3(0, 1, 0);
    env->PutTree(ground + glm::ivec3(offsetX, 0, offsetY), tree);
    Stage::GameObject::Destroy(&GetGameObject());
    SetEnabled(false);
}

} // namespace World
