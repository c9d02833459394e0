#include "game/Voxmire/UI/UiBag.h"

#include "game/World/InventoryItem.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{

std::vector<Stage::Text*> CountLabels(const std::vector<Stage::GameObject*>& slots)
{
    std::vector<Stage::Text*> labels;
    for (auto* s : slots) labels.push_back(FindWidget<Stage::Text>(*s, "Count"));
    return labels;
}

void UiBag::BindGrid(Stage::GameObject& grid)
{
    UiBagBase::BindGrid(grid);
    _txtQuantity = CountLabels(_slots);
}

void UiBag::UpdateItem(const World::InventoryItem& item, int index)
{
    UiBagBase::UpdateItem(item, index);
    if (index >= 0 && index < static_cast<int>(_txtQuantity.size()) && _txtQuantity[static_cast<std::size_t>(index)])
        _txtQuantity[static_cast<std::size_t>(index)]->text = item.IsEmpty() ? "" : QuantityText(item.quantity);
}

} // namespace Voxmire::UI
