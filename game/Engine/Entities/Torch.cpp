/*
 * Keeps one light source of the voxel world in step with the torch. LateUpdate compares the
 * torch's present cell and level with what it last lit, remembered in _lit, and writes only on a
 * difference. Moving, disabling and destroying all go through TakeLightAway, so the old cell is
 * darkened before another is lit.
 */
#include "game/Engine/Entities/Torch.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"
#include "platform/voxel/WorldItem.h"
#include "platform/voxel/WorldItems.h"
#include "game/World/WorldOperations.h"

#include <algorithm>

namespace Engine::Entities
{
using Engine::Manager::ServiceLocator;

Voxel::World* Torch::World() const
{
    // Only the world still registered: a torch outliving its scene's world touches nothing.
    return ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
}

void Torch::Start()
{
    // Sets env, which the save registration below depends on.
    Entity::Start();
    // Loaded from the save before the world's item operations existed: taken in by them now.
    if (auto* worldItem = GetComponent<Voxel::WorldItem>();
        worldItem && worldItem->Items() == nullptr && ServiceLocator::ServiceAvailable<::World::WorldOperations>())
        ServiceLocator::GetService<::World::WorldOperations>()->Items().Adopt(*worldItem);
    const auto* item = GetComponent<Voxel::WorldItem>();
    if (env != nullptr && item != nullptr && !item->canPickOnApproach && !saveKind.empty() && _savedIn == nullptr)
    {
        env->RegisterSavedObject(this);
        _savedIn = env;
    }
}

glm::vec3 Torch::SavePosition() const { return GetTransform().Position(); }

void Torch::Refresh(const glm::ivec3& cell)
{
    Voxel::World* world = World();
    if (world == nullptr) return;
    const Voxel::ChunkCoord chunk = Voxel::ChunkOfCell(cell);
    // When the torch's own chunk is not refreshed, its neighbours are left alone too.
    if (!world->RefreshChunk(chunk)) return;
    const glm::ivec3 local = Voxel::LocalOf(Voxel::IndexOfCell(cell));
    // A cell at local (0, 5, ChunkSize - 1) touches two faces, so the chunks at offsets (-1, 0, 0)
    // and (0, 0, 1) are refreshed as well.
    for (int axis = 0; axis < 3; ++axis)
        if (local[axis] == 0 || local[axis] == Voxel::ChunkSize - 1)
        {
            glm::ivec3 across{0};
            across[axis] = local[axis] == 0 ? -1 : 1;
            world->RefreshChunk(chunk + across);
        }
}

void Torch::LateUpdate()
{
    Voxel::World* world = World();
    if (world == nullptr) return;
    const glm::ivec3 cell = Voxel::WorldCell(GetTransform().Position() + glm::vec3(0.0f, 0.05f, 0.0f));
    // Without the chunk nothing is written and _lit stays; when the chunk returns without the
    // light, the comparison below notices and lights the cell again.
    if (world->FindChunk(Voxel::ChunkOfCell(cell)) == nullptr) return;
    const int level = std::clamp(lightLevel, 0, 15);
    if (_lit && *_lit == cell && world->LightSource(cell) == level) return;
    TakeLightAway();
    if (level == 0) return;
    world->SetLightSource(cell, level);
    _lit = cell;
    Refresh(cell);
}

void Torch::TakeLightAway()
{
    if (!_lit) return;
    const glm::ivec3 cell = *_lit;
    // Forgotten before the world is asked, so a second call, as from OnDestroy after OnDisable,
    // does nothing.
    _lit.reset();
    if (Voxel::World* world = World(); world && world->LightSource(cell) > 0)
    {
        world->SetLightSource(cell, 0);
        Refresh(cell);
    }
}

void Torch::OnDisable() { TakeLightAway(); }

void Torch::OnDestroy()
{
    TakeLightAway();
    if (_savedIn != nullptr && World() == _savedIn) _savedIn->UnregisterSavedObject(this);
    _savedIn = nullptr;
}

} // namespace Engine::Entities
