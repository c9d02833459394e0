/*
 * Puts quantity labels on top of the icon grid of UiBagBase and attaches such a view to a laid-out
 * screen. AddBagView fills in the bag, its size and its marker before binding the slots; each
 * later redraw reaches UpdateItem, which sets the icon and then the count. PressKeyNine stands
 * apart: it searches the showing popups and forwards a click.
 */
#include "game/Voxmire/UI/UiBag.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/World/InventoryItem.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{

std::vector<Stage::Text*> CountLabels(const std::vector<Stage::GameObject*>& slots)
{
    std::vector<Stage::Text*> labels;
    // A slot without a label keeps a null entry, so label i still belongs to slot i.
    for (auto* s : slots) labels.push_back(FindWidget<Stage::Text>(*s, "Count"));
    return labels;
}

UiBag* AddBagView(Stage::GameObject& root, const char* object, const std::string& bag, int slots, const char* marker)
{
    Stage::GameObject* at = FindChild(root, object);
    if (at == nullptr) return nullptr;
    auto* view = at->AddComponent<UiBag>();
    view->_bagName = bag;
    view->slot = slots;
    view->_imgSelected = FindChild(root, marker);
    view->BindGrid(*at);
    return view;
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

bool UiBag::PressKeyNine()
{
    const auto popups = ShowingPopups();
    // Searched from the back of the list; the first active backpack view ends the search.
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
    {
        std::vector<UiBag*> views;
        (*it)->GetGameObject().GetComponentsInChildren<UiBag>(views);
        for (auto* view : views)
            if (view->_bagName == Engine::Defines::BagName::Bag16 && view->IsActiveAndEnabled())
            {
                view->Click(0);
                return true;
            }
    }
    return false;
}

} // namespace Voxmire::UI
