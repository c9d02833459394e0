// The armour worn, shown on the player's body model. The equipment bag
// ("charEquipments": helmet, chest plate, leggings, boots) says what is
// worn; each piece's model is a template in its material's folder
// ("Worlds/World_1/Items/ArmorIron/Wearing/" and the golden and diamond
// ones) named "Helmet", "ChestPlate" with "L_Shoulder", "L_Leggings",
// "L_Boots". The shown models are owned here.
//
// The models are chosen again on ChangeArmor (the character screen closed)
// and whenever the worn pieces differ from the shown ones, so a piece a blow
// destroyed or a revival dropped leaves the body at once, and a continued game
// shows what it wears.
#pragma once

#include "game/World/ItemName.h"
#include "game/World/ItemType.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/WeakRef.h"

#include <array>
#include <string>
#include <vector>

namespace Engine::Components
{

class HasArmorWearing : public Stage::Component
{
public:
    // Attachment points (set on the template).
    Stage::Transform* HelmetParent = nullptr;
    Stage::Transform* ChestPlateParent = nullptr;
    Stage::Transform* L_ShoulderParent = nullptr;
    Stage::Transform* R_ShoulderParent = nullptr;
    Stage::Transform* L_LeggingParent = nullptr;
    Stage::Transform* R_LeggingParent = nullptr;
    Stage::Transform* L_BootParent = nullptr;
    Stage::Transform* R_BootParent = nullptr;

    // The models (template paths) of the pieces worn; empty for none.
    std::string HelmetPrefab;
    std::string ChestPlatePrefab;
    std::string ShoulderPrefab;
    std::string LeggingPrefab;
    std::string BootPrefab;

    // The model folder of an armour piece; empty for any other item.
    static std::string GetPrefabPath(World::ItemName name);

    // Chooses the models from the equipment bag.
    void RefreshPrefabs();
    void RefreshPrefabs(World::ItemType itemType, const std::string& path);
    void ChangeArmor();
    void ClearOldData();
    void ShowArmor();
    const std::vector<Stage::WeakRef<Stage::GameObject>>& ShownArmors() const { return _listArmors; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The item names in the four equipment slots.
    std::array<World::ItemName, 4> Worn() const;
    void Show(const std::string& model, Stage::Transform* parent);

    std::vector<Stage::WeakRef<Stage::GameObject>> _listArmors;
    std::array<World::ItemName, 4> _shown{};
    bool _listening = false;
};

} // namespace Engine::Components
