// Tints a free object (a creature, a block item) with the voxel light where
// it stands: every frame each distinct material of the renderers below the
// object gets the float "_VoxelLight", the sunlight share of the world's
// light at the object's position (0..1; the point light of torches is read by
// the client from the world itself).
#pragma once

#include "game/Engine/Components/EntityComponent.h"

#include <memory>
#include <vector>

namespace Stage
{
class Material;
}

namespace Voxel
{
class World;
}

namespace Engine::Components
{

class VoxelLightEffect : public EntityComponent
{
public:
    std::vector<std::shared_ptr<Stage::Material>> mats;
    Voxel::World* env = nullptr;

    void Start() override;
    void Update() override;

    // The value set for a packed light byte (sun in the high four bits).
    static float LightValue(int packedLight);
    // Gives the object a VoxelLightEffect unless it has one (the entities' light hook).
    static void Ensure(Stage::GameObject& object);
};

} // namespace Engine::Components
