// A bag's grid with icons and counts: the backpack ("bag16"), the hot bar as
// the bag screen shows it, and a chest's bag.
#pragma once

#include "game/Voxmire/UI/UiBagBase.h"

#include <string>

namespace Voxmire::UI
{

class UiBag : public UiBagBase
{
public:
    std::vector<Stage::Text*> _txtQuantity;

    void BindGrid(Stage::GameObject& grid);
    void UpdateItem(const World::InventoryItem& item, int index) override;

    // The keyboard's 9: the backpack of the screen on top picks its first slot, as a tap on it does
    // (a second press on the picked slot cancels). Only the backpack's view takes it: with a chest's bag
    // or the hot bar answering too, one key press would pick in one view and drop in the other.
    // Returns whether a backpack was showing.
    static bool PressKeyNine();
};

// A bag view on the screen's object of that name, showing the bag on its grid with the
// selection marker of that name; nullptr when the screen has no such object.
UiBag* AddBagView(Stage::GameObject& root, const char* object, const std::string& bag, int slots, const char* marker);

// The count labels ("Count") of a grid's bound slots.
std::vector<Stage::Text*> CountLabels(const std::vector<Stage::GameObject*>& slots);

} // namespace Voxmire::UI
