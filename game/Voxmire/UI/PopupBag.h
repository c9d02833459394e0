// The bag screen: the backpack, the hot bar and the armour slots, beside one
// of three crafting panels (the furnace, the 2 by 2 grid, the 3 by 3 table).
// The HUD's bag button opens it with the 2 by 2 grid; a placed crafting table
// or furnace opens it with its own panel. Layout: content/UI/PopupBag.json.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"
#include "game/Voxmire/UI/PopupKinds.h"

namespace Voxmire::UI
{

class UiCraft;

class PopupBag : public PopupBase<PopupBag>
{
public:
    static constexpr const char* Name = "PopupBag";

    enum class Bag
    {
        BagAndCook = 0,
        BagAndCraft4 = 1,
        BagAndCraft9 = 2,
    };

    Stage::GameObject* _cook = nullptr;
    Stage::GameObject* _craft4 = nullptr;
    Stage::GameObject* _craft9 = nullptr;

    // Shows exactly one panel; a layout outside the three throws std::out_of_range naming "type".
    void Show(Bag layout, std::function<void()> callback);
    // The layout is required: the plain Show does nothing.
    void Show(std::function<void()>) override {}

    Stage::Json Describe() const override;

    static const PopupKind& Kind();
    // The template: the layout and the screens bound to it.
    static void Build(Stage::GameObject& root);
    // "BagAndCook", "BagAndCraft4", "BagAndCraft9" or 0..2; BadPopupArgument otherwise.
    static Bag ParseLayout(const std::string& text);
};

} // namespace Voxmire::UI
