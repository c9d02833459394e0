/*
 * Swaps the model shown in a player's hand. SetVoxelTool, SetTool and SetHandTool each begin with
 * RemoveCurrentTool, so the old model is dealt with before a new one is placed under handParent.
 * CurrentTool refers to whatever is shown, while ToolType and the bow reference decide whether
 * removal hides that object or destroys it.
 */
#include "game/Engine/Components/HasToolOnHand.h"

#include "game/World/PlayerServices.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Renderer.h"
#include "platform/stage/scene/Templates.h"
#include "platform/voxel/VoxelDefinition.h"

namespace Engine::Components
{
using Defines::ToolType;

namespace
{
// A copy of a template under the hand; none for a path nobody registered.
Stage::GameObject* Place(const std::string& path, Stage::Transform* parent)
{
    if (path.empty() || !Stage::Templates::Has(path)) return nullptr;
    return Stage::Templates::Instantiate(path, parent);
}
} // namespace

void HasToolOnHand::SetVoxelTool(const Voxel::VoxelDefinition& voxelType)
{
    RemoveCurrentTool();
    ToolType = ToolType::Voxel;
    Stage::GameObject* cube = Place(toolPrefabs[0], handParent);
    if (cube == nullptr) return;
    CurrentTool = Stage::WeakRef<Stage::GameObject>(cube);
    if (auto* renderer = cube->GetComponentInChildren<Stage::Renderer>(true))
    {
        Stage::Material& material = renderer->GetMaterial();
        material.SetTexture("_MainTex", voxelType.textureTop);
        material.SetTexture("_TexTop", voxelType.textureTop);
        material.SetTexture("_TexSides", voxelType.textureSide);
        material.SetTexture("_TexBottom", voxelType.textureBottom);
    }
}

void HasToolOnHand::SetTool(const World::ItemDefinition& item)
{
    RemoveCurrentTool();
    // Set after the removal, which still needs the old kind and then resets it to None.
    ToolType = GetToolTypeByTitle(World::ItemNameOf(item));
    // Without a kept bow object, the bow item is shown from its template like other items. Removal
    // tests the bow reference too, so that copy is then destroyed and not merely hidden.
    if (ToolType == ToolType::Bow && bow)
    {
        CurrentTool = bow;
        bow.Get()->SetActive(true);
        return;
    }
    Stage::GameObject* model = Place(IsThirdPerson ? item.prefabThird : item.prefabFirst, handParent);
    if (model == nullptr)
    {
        // With no model to show, the kind goes back to None so that it does not describe an item
        // that is absent from the hand.
        ToolType = ToolType::None;
        return;
    }
    CurrentTool = Stage::WeakRef<Stage::GameObject>(model);
}

ToolType HasToolOnHand::GetToolTypeByTitle(World::ItemName itemName)
{
    if (itemName == World::ItemName::bow) return ToolType::Bow;
    if (itemName == World::ItemName::fishing_rod) return ToolType::FishingRob;
    return ToolType::Other;
}

void HasToolOnHand::SetHandTool()
{
    RemoveCurrentTool();
    if (Stage::GameObject* hand = Place(toolPrefabs[1], handParent)) CurrentTool = Stage::WeakRef<Stage::GameObject>(hand);
}

void HasToolOnHand::RemoveCurrentTool()
{
    // Must come first: the fishing part is handed the rod object, which is destroyed and forgotten
    // just below.
    CheckToStopFishing();
    if (ToolType == ToolType::Bow && bow)
        bow.Get()->SetActive(false);
    else if (Stage::GameObject* tool = CurrentTool.Get())
        Stage::GameObject::Destroy(tool);
    CurrentTool = {};
    ToolType = ToolType::None;
}

void HasToolOnHand::CheckToStopFishing()
{
    Stage::GameObject* tool = CurrentTool.Get();
    if (tool == nullptr) return;
    // The rod is recognised by its object and not by ToolType, and nothing happens while no
    // fishing part is present.
    if (auto* fishing = World::FindPart<World::IFishing>(); fishing && fishing->IsFishingRod(*tool))
        fishing->StopFishing(*tool);
}

void HasToolOnHand::HideCurrentTool()
{
    // CurrentTool and ToolType are kept, so ShowCurrentTool can bring back the same object.
    if (Stage::GameObject* tool = CurrentTool.Get()) tool->SetActive(false);
}

void HasToolOnHand::ShowCurrentTool()
{
    if (Stage::GameObject* tool = CurrentTool.Get()) tool->SetActive(true);
}

} // namespace Engine::Components
