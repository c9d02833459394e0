// A block item that opens a bag screen when used (the crafting table's 3 by 3
// grid, the furnace): active while its screen is shown, inactive again one
// frame after the screen hides. Used again while active, it does nothing.
#pragma once

#include "game/Engine/Components/IActiveBlock.h"
#include "platform/stage/scene/Component.h"

#include <string_view>

namespace Voxmire::UI
{
enum class Bag
{
    BagAndCook = 0,
    BagAndCraft4 = 1,
    BagAndCraft9 = 2,
};
std::string_view ToString(Bag bag);
} // namespace Voxmire::UI

namespace Engine::Components
{

class CmpOpenBag : public Stage::Component, public IActiveBlock
{
public:
    Voxmire::UI::Bag _bag = Voxmire::UI::Bag::BagAndCraft9;
    bool IsActive = false;

    // Shows the bag screen ("PopupBag" with the bag's name as its argument); the deactivation callback is ignored.
    void OnActive(std::function<void()> deactivated) override;
    void OnDeactivate() override { IsActive = false; }
};

} // namespace Engine::Components
