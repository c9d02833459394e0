// A hand of the player: one on the first-person arms, one on the third-person
// body. It shows what is selected in the hot-bar: a block as a small cube
// textured like the block, the bow as the bow object it keeps (only shown or
// hidden, never made or destroyed here), any other item as the item's own
// held model (its first- or third-person template), and the bare hand (the
// first-person arms only) when nothing is selected.
#pragma once

#include "game/Engine/Defines/ToolType.h"
#include "game/World/ItemVocabulary.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/WeakRef.h"

#include <array>
#include <string>

namespace Voxel
{
struct VoxelDefinition;
}

namespace Engine::Components
{

class HasToolOnHand : public Stage::Component
{
public:
    // Where held models are placed.
    Stage::Transform* handParent = nullptr;
    // The bow kept under the hand, or none.
    Stage::WeakRef<Stage::GameObject> bow;
    // Template paths: [0] the cube shown for a held block, [1] the bare-hand model.
    std::array<std::string, 2> toolPrefabs;
    // This hand belongs to the third-person body.
    bool IsThirdPerson = false;
    // What the hand shows now, and its kind.
    Stage::WeakRef<Stage::GameObject> CurrentTool;
    Defines::ToolType ToolType = Defines::ToolType::None;

    // The cube, textured with the voxel type's top, side and bottom faces.
    void SetVoxelTool(const Voxel::VoxelDefinition& voxelType);
    void SetTool(const World::ItemDefinition& item);
    static Defines::ToolType GetToolTypeByTitle(World::ItemName itemName);
    void SetHandTool();
    void RemoveCurrentTool();
    void CheckToStopFishing();
    void HideCurrentTool();
    void ShowCurrentTool();
};

} // namespace Engine::Components
