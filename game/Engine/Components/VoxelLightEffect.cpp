/*
 * Copies the world's sunlight at an object's position into its materials. Start finds the world
 * and gathers the materials once; Update then works from that list alone and does nothing without
 * a world or materials.
 */
#include "game/Engine/Components/VoxelLightEffect.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Material.h"
#include "platform/stage/scene/Renderer.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

#include <algorithm>

namespace Engine::Components
{
using Engine::Manager::ServiceLocator;

// For 0xA7 the shift and mask leave 10, giving about 0.67; the low four bits have no influence.
float VoxelLightEffect::LightValue(int packedLight) { return static_cast<float>((packedLight >> 4) & 15) / 15.0f; }

void VoxelLightEffect::Ensure(Stage::GameObject& object)
{
    if (object.GetComponent<VoxelLightEffect>() == nullptr) object.AddComponent<VoxelLightEffect>();
}

void VoxelLightEffect::Start()
{
    env = ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
    std::vector<Stage::Renderer*> renderers;
    GetGameObject().GetComponentsInChildren<Stage::Renderer>(renderers, true);
    mats.clear();
    for (Stage::Renderer* r : renderers)
    {
        // Each renderer's own material, so one object's light never tints another's.
        r->GetMaterial();
        const auto& m = r->SharedMaterial();
        // A material shared by several renderers is kept once, so Update writes it once a frame.
        if (m && std::find(mats.begin(), mats.end(), m) == mats.end()) mats.push_back(m);
    }
}

void VoxelLightEffect::Update()
{
    if (env == nullptr || mats.empty()) return;
    // Sampling half a unit up reads the voxel the object stands in rather than risking the one
    // under its feet.
    const float light = LightValue(env->GetVoxel(GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f)).light);
    for (const auto& m : mats)
        if (m->GetFloat("_VoxelLight", -1.0f) != light) m->SetFloat("_VoxelLight", light);
}

} // namespace Engine::Components
