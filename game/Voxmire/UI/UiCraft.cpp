/*
 * Runs a crafting grid whose last slot holds the outcome of the others. A tap, or a finished or
 * cancelled move, leads to ShowPreview, which has the crafting manager work on the bag and then
 * redraws it. The craft button first drops any pending pick, then lets the manager craft, and
 * previews again only on success. BindGrid must come first, since it marks the last slot as the
 * result and remembers its label.
 */
#include "game/Voxmire/UI/UiCraft.h"

#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::ServiceLocator;

void UiCraft::BindGrid(Stage::GameObject& root)
{
    UiBagBase::BindGrid(root);
    _txtQuantity = CountLabels(_slots);
    // The result slot may only be emptied.
    if (!_resultSlot.empty()) _resultSlot.back() = true;
    _txtResultQuantity = _txtQuantity.empty() ? nullptr : _txtQuantity.back();
}

void UiCraft::Awake()
{
    UiBag::Awake();
    if (ServiceLocator::ServiceAvailable<Engine::Manager::ManagerCraft>())
        _mgCraft = ServiceLocator::GetService<Engine::Manager::ManagerCraft>();
}

void UiCraft::AfterSwap()
{
    UiBag::AfterSwap();
    // The event reaches hidden grids too; these drop their marker but compute no preview.
    if (IsActiveAndEnabled()) ShowPreview();
}

void UiCraft::SelectItem(int index)
{
    UiBag::SelectItem(index);
    ShowPreview();
}

void UiCraft::LateUpdateUi()
{
    if (_txtResultQuantity == nullptr || _inventory == nullptr || _inventory->SlotCount() == 0) return;
    // The result is the last slot of the bag, index 4 of 5, written after the loop in UpdateUi has
    // filled the ordinary counts.
    const auto& result = _inventory->GetInventoryItem(_inventory->SlotCount() - 1);
    _txtResultQuantity->text = result.IsEmpty() ? "" : QuantityText(result.quantity);
    _txtResultQuantity->SetEnabled(!result.IsEmpty() && result.quantity > 1);
}

void UiCraft::ShowPreview()
{
    if (_mgCraft == nullptr || _mgInventory == nullptr) return;
    _inventory = _mgInventory->GetInventory(_bagName);
    if (_inventory == nullptr) return;
    _mgCraft->ShowPreview(*_inventory);
    UpdateUi();
}

void UiCraft::OnButtonCraftPressed()
{
    if (_mgCraft == nullptr || _mgInventory == nullptr) return;
    CancelSwapItem();
    _inventory = _mgInventory->GetInventory(_bagName);
    if (_inventory == nullptr) return;
    if (_mgCraft->OnButtonCraftPressed(*_inventory)) ShowPreview();
    UpdateUi();
}

void UiCraft::OnButtonQuickCraftPressed()
{
    if (ServiceLocator::ServiceAvailable<Engine::Manager::ManagerCraftQuick>())
        ServiceLocator::GetService<Engine::Manager::ManagerCraftQuick>()->Craft();
}

bool UiCraft::IsResultEmpty() const
{
    // Judged by the icon as last drawn, not by the bag, so it is current only after UpdateUi.
    return _imgSlot.empty() || _imgSlot.back() == nullptr || !_imgSlot.back()->Enabled();
}

} // namespace Voxmire::UI
