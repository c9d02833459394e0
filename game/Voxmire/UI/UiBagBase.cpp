/*
 * Shows one named bag on a grid of slots and turns pointer events on them into taps for the
 * inventory manager. BindGrid collects the slots and hooks their events, Awake fetches the
 * services and starts listening, and OnEnable finds or creates the bag and draws it. A tap runs
 * through PointerUp, Click and SelectItem to the manager; an UpdateInventory event redraws the
 * grid, and AfterSwap clears the marker. The slot lists are parallel, indexed by slot number. The
 * bag's name and size have to be set before the view is enabled.
 */
#include "game/Voxmire/UI/UiBagBase.h"

#include "game/Engine/Defines/BagName.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "game/World/IPlayer.h"
#include "game/World/InventoryItem.h"
#include "game/World/ItemName.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/EventTrigger.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/stage/ui/Text.h"
#include "platform/voxel/ItemDefinition.h"

#include <algorithm>
#include <cmath>

namespace Voxmire::UI
{
using Engine::Manager::ManagerEvent;
using Engine::Manager::ManagerInventory;
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
template <class T> T* Fetch() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }
} // namespace

std::string QuantityText(float quantity)
{
    // Written as a negated test so that NaN, which fails the comparison, also gives an empty
    // label.
    if (!(quantity > 1)) return "";
    // The cap of 1e9 keeps the cast within long long; 2.7 shows as 2 and 3e12 as 1000000000.
    return std::to_string(static_cast<long long>(std::floor(std::min(quantity, 1e9f))));
}

std::string UiBagBase::IconOf(const World::InventoryItem& item)
{
    if (item.IsEmpty() || item.item == nullptr) return "";
    return item.item->icon.empty() ? item.item->voxelTypeName : item.item->icon;
}

void UiBagBase::BindGrid(Stage::GameObject& grid, const std::vector<int>& resultSlots)
{
    _imgSlot.clear();
    _slots.clear();
    _resultSlot.clear();
    for (int i = 0;; ++i)
    {
        // Numbering has to run without a gap: with Slot0, Slot1 and Slot3 only the first two are
        // bound.
        Stage::GameObject* s = FindChild(grid, "Slot" + std::to_string(i));
        if (s == nullptr) break;
        _slots.push_back(s);
        // A slot without an icon still gets an entry, null, so that index i means the same slot in
        // all three lists.
        _imgSlot.push_back(FindWidget<Stage::Image>(*s, "Icon"));
        _resultSlot.push_back(std::find(resultSlots.begin(), resultSlots.end(), i) != resultSlots.end());
        auto* trigger = s->AddComponent<Stage::EventTrigger>();
        trigger->onPointerDown.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(
            [this, i](Stage::PointerEventData&) { PointerDown(i); }));
        trigger->onPointerUp.Add(Stage::Delegate<void(Stage::PointerEventData&)>::Unique(
            [this, i](Stage::PointerEventData&) { PointerUp(i); }));
    }
}

void UiBagBase::PointerDown(int) {}
// Taps act on release by default; a subclass that needs the press as well, like the hot bar,
// overrides both.
void UiBagBase::PointerUp(int i) { Click(i); }

void UiBagBase::Click(int i)
{
    if (i < 0 || i >= static_cast<int>(_resultSlot.size()) || !_resultSlot[static_cast<std::size_t>(i)])
        SelectItem(i);
    else
        SelectItemResult(i);
}

void UiBagBase::Awake()
{
    _mgInventory = Fetch<ManagerInventory>();
    _mgEvent = Fetch<ManagerEvent>();
    _mgData = Fetch<Managers::ManagerData>();
    if (_mgEvent == nullptr) return;
    // The object and the address of its key field identify the listener, which lets OnDestroy
    // remove it with an empty body.
    _mgEvent->AddListener(MyEventID::AfterSwap, ManagerEvent::Listener::Make(this, &_afterSwapKey, [this] { AfterSwap(); }));
    _mgEvent->AddListener(MyEventID::UpdateInventory, ManagerEvent::Listener::Make(this, &_updateKey, [this] { UpdateUi(); }));
}

void UiBagBase::OnDestroy()
{
    // _mgEvent was cached in Awake, so the service is checked again in case it went away first.
    if (_mgEvent == nullptr || !ServiceLocator::ServiceAvailable<ManagerEvent>()) return;
    _mgEvent->RemoveListener(MyEventID::AfterSwap, ManagerEvent::Listener::Make(this, &_afterSwapKey, [] {}));
    _mgEvent->RemoveListener(MyEventID::UpdateInventory, ManagerEvent::Listener::Make(this, &_updateKey, [] {}));
}

void UiBagBase::AfterSwap()
{
    MarkSlot(-1);
    _selectingIndex = -1;
}

void UiBagBase::OnEnable()
{
    if (_mgInventory == nullptr) return;
    if (!_mgInventory->Contains(_bagName)) _mgInventory->Create(_bagName, slot);
    _inventory = _mgInventory->GetInventory(_bagName);
    UpdateUi();
}

void UiBagBase::OnDisable()
{
    // ShowSelectedItem is asked for only when the hot bar's view goes while a game is being
    // played; the pending pick is dropped for any bag.
    if (_mgData != nullptr && _mgData->playing && _bagName == Engine::Defines::BagName::Bag8)
        if (auto* player = Fetch<World::IPlayer>()) player->ShowSelectedItem();
    CancelSwapItem();
}

void UiBagBase::UpdateUi()
{
    if (_mgInventory == nullptr) return;
    // The bag is looked up again: a new game replaces the bags.
    _inventory = _mgInventory->GetInventory(_bagName);
    if (_inventory == nullptr) return;
    // All icons go off first, so grid slots beyond the bag's last item stay blank; LateUpdateUi
    // runs last and can correct what the loop drew.
    RefreshAllItem();
    const auto& items = _inventory->Items();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) UpdateItem(items[static_cast<std::size_t>(i)], i);
    LateUpdateUi();
}

void UiBagBase::RefreshAllItem()
{
    for (auto* icon : _imgSlot)
        if (icon) icon->SetEnabled(false);
}

void UiBagBase::UpdateItem(const World::InventoryItem& item, int index)
{
    if (index < 0 || index >= static_cast<int>(_imgSlot.size())) return;
    Stage::Image* icon = _imgSlot[static_cast<std::size_t>(index)];
    if (icon == nullptr) return;
    const std::string sprite = IconOf(item);
    icon->SetEnabled(!sprite.empty());
    icon->sprite = sprite;
}

void UiBagBase::SelectItem(int index)
{
    if (_mgInventory == nullptr) return;
    _mgInventory->SelectSlot(_bagName, index);
    // A pick that is now pending here gets the marker; a completed or cancelled move has raised AfterSwap.
    const auto& source = _mgInventory->SwapSource();
    // Both bag and index are compared, since the pick is shared and may belong to another view. A
    // first tap on slot 3 makes the source (this bag, 3) and the marker goes there; a second tap
    // leaves no pick pending, so nothing is marked.
    if (_mgInventory->HaveItemSwapping() && source.first == _bagName && source.second == index)
    {
        _selectingIndex = index;
        MarkSlot(index);
    }
}

void UiBagBase::SelectItemResult(int index)
{
    // The inventory manager's tap already treats result slots as only to be emptied.
    SelectItem(index);
}

void UiBagBase::CancelSwapItem()
{
    if (_mgInventory == nullptr) return;
    // The event reaches this view's own AfterSwap too, so the marker goes here as well as in the
    // other views.
    if (_mgEvent != nullptr) _mgEvent->DispatcherListener(MyEventID::AfterSwap);
    _mgInventory->CleanItemSwapping();
}

void UiBagBase::MarkSlot(int index)
{
    if (_imgSelected == nullptr) return;
    if (index < 0 || index >= static_cast<int>(_slots.size()))
    {
        _imgSelected->SetActive(false);
        return;
    }
    // The marker lies over the picked slot, drawn above its icon.
    _imgSelected->GetTransform().SetParent(&_slots[static_cast<std::size_t>(index)]->GetTransform(), false);
    if (auto* marker = _imgSelected->GetComponent<Stage::RectTransform>()) marker->Stretch(-4, -4, -4, -4);
    _imgSelected->SetActive(true);
}

Stage::Json UiBagBase::Describe() const
{
    Stage::Json slots = Stage::Json::array();
    Stage::Json counts = Stage::Json::array();
    for (std::size_t i = 0; i < _imgSlot.size(); ++i)
    {
        const Stage::Image* icon = _imgSlot[i];
        // RefreshAllItem switches an icon off but leaves its sprite, so a disabled icon is
        // reported as null rather than by its old sprite.
        slots.push_back(icon != nullptr && icon->Enabled() ? Stage::Json(icon->sprite) : Stage::Json(nullptr));
        const auto* count = i < _slots.size() ? FindWidget<Stage::Text>(*_slots[i], "Count") : nullptr;
        counts.push_back(count != nullptr && count->Enabled() ? count->text : "");
    }
    return {{"bag", _bagName}, {"icons", slots}, {"counts", counts}, {"selecting", _selectingIndex}};
}

} // namespace Voxmire::UI
