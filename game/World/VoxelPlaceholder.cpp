/*
 * Looks after a voxel that has an object of its own: it restores the voxel's resistance some time
 * after damage, and calls the world's VoxelCancelDynamic once the chunk is out of the camera's
 * view or at least 100 units away. Both start from delayed calls, and a new request cancels the
 * pending one of its kind.
 */
#include "game/World/VoxelPlaceholder.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/scene/Camera.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Material.h"
#include "platform/stage/scene/MeshRenderer.h"
#include "platform/stage/scene/Routine.h"
#include "platform/stage/scene/Transform.h"
#include "platform/voxel/World.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

namespace World
{
using Engine::Manager::ServiceLocator;

namespace
{
Voxel::World* WorldOf(const VoxelPlaceholder& holder)
{
    if (holder.world != nullptr) return holder.world;
    return ServiceLocator::ServiceAvailable<Voxel::World>() ? ServiceLocator::GetService<Voxel::World>() : nullptr;
}

// Whether a point is in a camera's view: in front of it and within a cone around its forward that
// holds the whole picture of a wide screen (16:9).
bool InView(const Stage::Camera& camera, const glm::vec3& point)
{
    const Stage::Transform& t = camera.GetTransform();
    const glm::vec3 d = point - t.Position();
    const float length = glm::length(d);
    if (length < 1e-4f) return true;
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // For a field of view of 60 degrees, halfHeight is about 0.577 and the picture's corner lies
    // about 49.7 degrees off the forward axis.
    const float halfDiagonal = std::atan(halfHeight * std::sqrt(1.0f + (16.0f / 9.0f) * (16.0f / 9.0f)));
    // A chunk is 16 units wide: its centre may lie a little outside while its edge is seen.
    const float slack = std::atan(13.9f / std::max(length, 13.9f));
    // The cosine falls as the angle grows, but only up to pi, hence the cap on the widened angle.
    return glm::dot(d / length, t.Forward()) >= std::cos(std::min(halfDiagonal + slack, 3.14159f));
}

Stage::Routine Consolidate(VoxelPlaceholder& holder)
{
    // World, position and chunk are read anew each round, because they may have changed during the
    // wait.
    while (true)
    {
        Voxel::World* world = WorldOf(holder);
        if (world == nullptr) co_return;
        const glm::vec3 at = holder.GetTransform().Position();
        const Voxel::ChunkCoord chunk = Voxel::ChunkOfCell(Voxel::WorldCell(at));
        if (world->FindChunk(chunk) == nullptr) co_return;
        const glm::vec3 centre = glm::vec3(Voxel::ChunkOrigin(chunk)) + glm::vec3(8.0f);
        Stage::Camera* camera = Stage::Camera::Main(holder.GetHost());
        const bool near = camera != nullptr && [&] {
            const glm::vec3 d = centre - camera->GetTransform().Position();
            return glm::dot(d, d) < 10000.0f;
        }();
        // Without a camera near is false, so the && keeps the null pointer from being dereferenced
        // and the voxel is handed back without waiting.
        if (!(near && InView(*camera, centre)))
        {
            world->VoxelCancelDynamic(holder.chunk, holder.voxelIndex);
            co_return;
        }
        co_await Stage::WaitForSeconds{1.0};
    }
}
} // namespace

void VoxelPlaceholder::StartHealthRecovery(const Voxel::ChunkCoord& c, int index, float d)
{
    chunk = c;
    voxelIndex = index;
    recoveryTime = GetHost().GetTime().time + d;
    CancelInvoke(RecoverCall);
    // The extra 0.1 s puts the call past recoveryTime, which Recover tests. Started at 5 s with d
    // = 3, recoveryTime is 8 and the call is due at 8.1.
    Invoke(RecoverCall, static_cast<double>(d) + 0.1, [this] { Recover(); });
}

void VoxelPlaceholder::Recover()
{
    if (GetHost().GetTime().time < recoveryTime) return;
    Voxel::World* w = WorldOf(*this);
    const Voxel::VoxelDefinition* type = voxelType;
    if (w != nullptr && voxelIndex >= 0 && w->FindChunk(chunk) != nullptr)
    {
        // The cell's present type wins over voxelType, as the voxel may have been replaced since
        // the damage.
        const Voxel::VoxelCell cell = w->GetVoxelAtCell(Voxel::CellOf(chunk, voxelIndex));
        if (!cell.IsEmpty()) type = &w->Definitions().Get(cell.type);
    }
    if (type != nullptr) resistancePointsLeft = type->resistancePoints;
    if (Stage::MeshRenderer* indicator = damageIndicator.Get()) indicator->GetGameObject().SetActive(false);
}

Stage::Material& VoxelPlaceholder::damageIndicatorMaterial()
{
    Stage::MeshRenderer* indicator = damageIndicator.Get();
    if (!_ownMaterial && indicator != nullptr)
    {
        indicator->GetMaterial();
        _ownMaterial = true;
    }
    // A reference has to be returned even without an indicator; all such holders share this one
    // material.
    static Stage::Material none;
    return indicator != nullptr ? indicator->GetMaterial() : none;
}

void VoxelPlaceholder::SetCancelDynamic(float delay)
{
    CancelInvoke(CancelDynamicCall);
    // The random part, up to 1 s, spreads out objects given the same delay, so their checks do not
    // all fall in one frame.
    Invoke(CancelDynamicCall, static_cast<double>(delay) + GetHost().GetRandom().Range(0.0f, 1.0f),
           [this] { CancelDynamic(); });
}

void VoxelPlaceholder::CancelDynamic()
{
    if (!IsActiveAndEnabled()) return;
    StartCoroutine(Consolidate(*this));
}

void VoxelPlaceholder::ToggleRenderers(bool enabled)
{
    for (const auto& r : modelMeshRenderers)
        if (Stage::Renderer* renderer = r.Get()) renderer->SetEnabled(enabled);
}

} // namespace World
