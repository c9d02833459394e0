// The quick-craft screen: recipes by category (tools, food, weapons, blocks,
// armour) in CraftMenu lists, green when they can be crafted now from the
// bags with the stations in reach, red when not; choosing one shows its grid
// at its station, filled from the bags, and the craft button makes it.
// Layout: content/UI/PopupQuickCraft.json.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"
#include "game/Voxmire/UI/PopupKinds.h"

#include <vector>

namespace Stage
{
class Button;
}
namespace World
{
enum class ItemType : std::int32_t;
}

namespace Voxmire::UI
{

class CraftMenu;

class PopupQuickCraft : public PopupBase<PopupQuickCraft>
{
public:
    static constexpr const char* Name = "PopupQuickCraft";

    std::vector<CraftMenu*> _craftMenus;
    Stage::Button* _btnTools = nullptr;
    Stage::Button* _btnFoods = nullptr;
    Stage::Button* _btnArmors = nullptr;
    Stage::Button* _btnWeapons = nullptr;
    Stage::Button* _btnBlocks = nullptr;
    std::vector<Stage::GameObject*> _craftTables; // by CraftTag
    std::string _listSelecting;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // "Tools", "Foods", "Weapon", "Blocks" (item types) or "Armors" (the four armour types).
    void OnButtonListItems(const std::string& category);
    void ShowCraftTable(int tag);
    void OnButtonQuickCraftPressed();

    Stage::Json Describe() const override;

    static const PopupKind& Kind();
    static void Build(Stage::GameObject& root);

private:
    void ButtonState(World::ItemType type);
    char _updateKey = 0;
    bool _listening = false;
};

} // namespace Voxmire::UI
