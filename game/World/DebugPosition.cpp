/*
 * Moves the probe onto a marker cube, then copies the voxel data found there into plain fields
 * every frame. The object's name decides the role: Start hands over to a new cube when the name
 * differs from CubeName, and Update works when it matches. The world is read and not changed, and
 * without a registered one the fields keep their last values.
 */
#include "game/World/DebugPosition.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

namespace World
{
using Engine::Manager::ServiceLocator;

void DebugPosition::Start()
{
    // The cube carries a DebugPosition too; without this stop its Start would place another cube,
    // and so on without end.
    if (GetGameObject().name == CubeName) return;
    // The probe's own object: a small cube without a collider where this one stands.
    Stage::GameObject* cube = GetGameObject().GetScene().CreateObject(CubeName);
    cube->GetTransform().SetPosition(GetTransform().Position());
    cube->GetTransform().localScale = glm::vec3(0.3f);
    auto model = std::make_shared<Stage::BoxModel>();
    model->name = CubeName;
    model->AddBox(model->AddPart("body", -1, {0, 0, 0}), glm::vec3(-0.5f), glm::vec3(0.5f), Stage::Color{1, 0, 1, 1});
    cube->AddComponent<Stage::MeshRenderer>()->SetInline(model);
    cube->AddComponent<DebugPosition>();
    Stage::GameObject::Destroy(this);
}

void DebugPosition::Update()
{
    if (GetGameObject().name != CubeName || !ServiceLocator::ServiceAvailable<Voxel::World>()) return;
    const Voxel::World& world = *ServiceLocator::GetService<Voxel::World>();
    position = GetTransform().Position();
    const glm::ivec3 cell = Voxel::WorldCell(position);
    chunkPosition = Voxel::ChunkOfCell(cell);
    voxelIndex = Voxel::IndexOfCell(cell);
    // The index runs along x, then z, then y in layers of 256. An index of 1000 gives px 8, pz 14
    // and py 3, as 3 x 256 + 14 x 16 + 8 = 1000.
    px = voxelIndex & 15;
    pz = (voxelIndex / 16) & 15;
    py = voxelIndex / 256;
    const Voxel::Chunk* chunk = world.FindChunk(chunkPosition);
    chunkLoaded = chunk != nullptr;
    chunkModified = chunk != nullptr && chunk->IsModified();
    const Voxel::VoxelCell v = world.GetVoxelAtCell(cell);
    type = v.IsEmpty() ? std::string() : world.Definitions().Get(v.type).name;
    hidden = (v.flags & Voxel::VoxelFlagDynamic) != 0;
    opaque = v.opacity >= 15;
    content = v.content;
    opacity = v.opacity;
    sunLight = v.Sun();
    pointLight = v.Point();
    const Voxel::VoxelDamage damage = world.GetVoxelDamage(cell);
    damageLeft = damage.left;
    damageResistance = damage.resistance;
}

} // namespace World
