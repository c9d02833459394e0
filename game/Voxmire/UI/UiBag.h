// A bag's grid with icons and counts: the backpack ("bag16"), the hot bar as
// the bag screen shows it, and a chest's bag.
#pragma once

#include "game/Voxmire/UI/UiBagBase.h"

namespace Voxmire::UI
{

class UiBag : public UiBagBase
{
public:
    std::vector<Stage::Text*> _txtQuantity;

    void BindGrid(Stage::GameObject& grid);
    void UpdateItem(const World::InventoryItem& item, int index) override;
};

// The count labels ("Count") of a grid's bound slots.
std::vector<Stage::Text*> CountLabels(const std::vector<Stage::GameObject*>& slots);

} // namespace Voxmire::UI
