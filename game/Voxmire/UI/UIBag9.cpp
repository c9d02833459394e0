/*
 * Extends the base bag with stack counts, a frame around the slot in hand and a hold-to-throw
 * gesture. SelectItem starts a hold on a filled slot, Update fills the progress ring each frame,
 * and OnPointerUp ends the hold and puts the slot in hand. A ring that fills first throws the
 * whole stack. The selected index belongs to the player and is read from there; -1 means nothing
 * in hand.
 */
#include "game/Voxmire/UI/UIBag9.h"

#include "game/Engine/Manager/Data/Inventory.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/IPlayer.h"
#include "game/World/InventoryItem.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::ManagerEvent;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
World::IPlayer* Player()
{
    return ServiceLocator::ServiceAvailable<World::IPlayer>() ? ServiceLocator::GetService<World::IPlayer>() : nullptr;
}
} // namespace

void UIBag9::BindGrid(Stage::GameObject& grid)
{
    // Goes first, because the loop below reads _slots. A slot without a "Count" text still adds a
    // null, which keeps both lists on the same index.
    UiBagBase::BindGrid(grid);
    _txtQuantity.clear();
    for (auto* s : _slots) _txtQuantity.push_back(FindWidget<Stage::Text>(*s, "Count"));
}

void UIBag9::Awake()
{
    UiBagBase::Awake();
    if (_mgEvent)
        _mgEvent->AddListener(MyEventID::ThrowCurrentItem,
                              ManagerEvent::Listener::Make(this, &_throwKey, [this] { OnThrowCurrentItem(); }));
}

void UIBag9::OnDestroy()
{
    // At shutdown the event manager may be gone before the bag, so its pointer is used only while
    // the service is still registered.
    if (_mgEvent && ServiceLocator::ServiceAvailable<ManagerEvent>())
        _mgEvent->RemoveListener(MyEventID::ThrowCurrentItem, ManagerEvent::Listener::Make(this, &_throwKey, [] {}));
    UiBagBase::OnDestroy();
}

void UIBag9::UpdateItem(const World::InventoryItem& item, int index)
{
    UiBagBase::UpdateItem(item, index);
    if (index >= 0 && index < static_cast<int>(_txtQuantity.size()) && _txtQuantity[static_cast<std::size_t>(index)])
        _txtQuantity[static_cast<std::size_t>(index)]->text = item.IsEmpty() ? "" : QuantityText(item.quantity);
}

void UIBag9::SelectItem(int index)
{
    _indexInUiCurrent = index;
    if (_progress != nullptr && index >= 0 && index < static_cast<int>(_slots.size()))
    {
        auto* ring = _progress->GetComponent<Stage::RectTransform>();
        auto* target = _slots[static_cast<std::size_t>(index)]->GetComponent<Stage::RectTransform>();
        if (ring && target)
        {
            // Copies the slot's anchors and position, which lays the ring over the pressed slot.
            ring->anchorMin = target->anchorMin;
            ring->anchorMax = target->anchorMax;
            ring->anchoredPosition = target->anchoredPosition;
        }
    }
    // An empty slot starts no hold, so its ring never fills.
    _holding = _inventory != nullptr && !_inventory->IsEmptySlot(index);
}

void UIBag9::Update()
{
    // The slot in hand is framed.
    if (auto* player = Player(); player != nullptr && player->GetSelectedItemIndex() != _framed)
    {
        _framed = player->GetSelectedItemIndex();
        for (std::size_t i = 0; i < _slots.size(); ++i)
            if (auto* frame = _slots[i]->GetComponent<Stage::Image>())
                frame->sprite = static_cast<int>(i) == _framed ? "slot_selected" : "slot";
    }
    if (!_holding || _progress == nullptr) return;
    // Seconds are added straight to the fill, so frames of 0.25 s fill the ring on the fourth.
    _progress->SetFillAmount(_progress->FillAmount() + static_cast<float>(GetHost().GetTime().deltaTime));
    if (_progress->FillAmount() < 1.0f) return;
    // One second of holding: the whole stack goes.
    _holding = false;
    _progress->SetFillAmount(0);
    auto* player = Player();
    if (_inventory != nullptr && player != nullptr)
    {
        const World::InventoryItem stack = _inventory->GetInventoryItem(_indexInUiCurrent);
        // The stack leaves the bag only if the player accepted the throw; a refusal keeps it in
        // its slot.
        if (!stack.IsEmpty() && stack.quantity > 0 && player->ThrowItem(stack))
            _inventory->RemoveInventoryItem(_indexInUiCurrent);
    }
    UpdateUi();
    if (player) player->ShowSelectedItem();
}

void UIBag9::OnPointerUp(int index)
{
    if (_progress != nullptr) _progress->SetFillAmount(0);
    _holding = false;
    if (auto* player = Player())
        player->SetSelectedItemIndex(_inventory != nullptr && !_inventory->IsEmptySlot(index) ? index : -1);
}

void UIBag9::OnThrowCurrentItem()
{
    auto* player = Player();
    if (player == nullptr || _inventory == nullptr) return;
    const int selected = player->GetSelectedItemIndex();
    if (selected < 0) return;
    // Only takes the stack out of the bag; unlike the hold in Update, it does not call ThrowItem.
    // The index is read beforehand and the hand cleared last.
    _inventory->RemoveInventoryItem(selected);
    UpdateUi();
    player->SetSelectedItemIndex(-1);
}

} // namespace Voxmire::UI
