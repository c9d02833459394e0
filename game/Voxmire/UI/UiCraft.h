// A crafting grid ("craft4", "craft9" or "Furnace") whose last slot shows the
// result of the recipe the grid matches (the crafting manager decides); the
// craft button consumes the grid and hands the result to the player.
#pragma once

#include "game/Voxmire/UI/UiBag.h"

namespace Engine::Manager
{
class ManagerCraft;
}

namespace Voxmire::UI
{

class UiCraft : public UiBag
{
public:
    Stage::Text* _txtResultQuantity = nullptr;

    // Binds every slot below root (the grid and its result slot); the last one is the result.
    void BindGrid(Stage::GameObject& root);

    void Awake() override;
    void AfterSwap() override;
    void SelectItem(int index) override;
    void LateUpdateUi() override;
    // The result slot shows the recipe the grid matches now.
    void ShowPreview();
    void OnButtonCraftPressed();
    void OnButtonQuickCraftPressed();
    bool IsResultEmpty() const;

private:
    Engine::Manager::ManagerCraft* _mgCraft = nullptr;
};

} // namespace Voxmire::UI
