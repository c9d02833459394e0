// The damage holder of one voxel cell or block item: how many resistance
// points it has left, the crack overlay shown while it is damaged, and the
// recovery that makes it whole again when it has been left alone for the
// world's damage duration. A holder of a dynamic voxel (a voxel turned into
// a free object) also gives the voxel back to the chunk once it is far from
// the camera or out of its view.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/physics/PhysicsTypes.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/voxel/ChunkCoord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Stage
{
class Material;
class MeshRenderer;
class Renderer;
class Rigidbody;
} // namespace Stage

namespace Voxel
{
class World;
struct VoxelDefinition;
} // namespace Voxel

namespace World
{

class VoxelPlaceholder : public Stage::Component
{
public:
    static constexpr const char* RecoverCall = "Recover";
    static constexpr const char* CancelDynamicCall = "CancelDynamic";

    int resistancePointsLeft = 0;
    Stage::WeakRef<Stage::MeshRenderer> damageIndicator;
    Voxel::ChunkCoord chunk{0};
    int voxelIndex = -1;
    std::string modelTemplate;
    Stage::WeakRef<Stage::GameObject> modelInstance;
    Stage::Bounds bounds{glm::vec3(-0.5f), glm::vec3(0.5f)}; // in the holder's own space
    Stage::WeakRef<Stage::MeshRenderer> modelMeshFilter;
    std::vector<Stage::Color> modelColors; // the model's untinted vertex colours
    std::vector<Stage::WeakRef<Stage::Renderer>> modelMeshRenderers;
    Stage::WeakRef<Stage::Rigidbody> rb;
    std::array<std::uint8_t, 4> lastMivTintColor{255, 255, 255, 15};
    double recoveryTime = 0.0; // seconds of game time

    // The voxel type the holder stands for: a block item's is whole again with that type's
    // resistance even though its cell holds no voxel.
    const Voxel::VoxelDefinition* voxelType = nullptr;
    Voxel::World* world = nullptr;

    // Remembers the cell and (re)schedules the recovery for d + 0.1 s from now.
    void StartHealthRecovery(const Voxel::ChunkCoord& chunk, int voxelIndex, float d);
    // Whole again when left alone until recoveryTime: full resistance, crack hidden.
    void Recover();
    // The indicator's own material, made from its shared one on first use.
    Stage::Material& damageIndicatorMaterial();
    void SetCancelDynamic(float delay);
    void CancelDynamic();
    void ToggleRenderers(bool enabled);

private:
    bool _ownMaterial = false;
};

} // namespace World
