/*
 * Fills a scrolling grid with pooled entries, one for each item found for the given types and the
 * list's tags. Refresh fetches the services and collects the names, Show recycles the old entries
 * and lays out new ones, and ShowWindow enables just the rows in view. A tap goes back through the
 * entry's name to the quick-craft manager. The entry template has to be registered, and the
 * container and tags set, before a refresh can show anything.
 */
#include "game/Voxmire/UI/CraftMenu.h"

#include "game/Engine/Manager/Data/CraftTag.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/World/ItemLookup.h"
#include "game/World/ItemName.h"
#include "game/World/ItemType.h"
#include "game/World/WorldOperations.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/Templates.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/RectTransform.h"
#include "platform/voxel/ItemDefinition.h"

#include <algorithm>

namespace Voxmire::UI
{
using Engine::Manager::ServiceLocator;

namespace
{
// Gives null for a service that is not registered, so callers test the pointer.
template <class T> T* Fetch() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }
} // namespace

float CraftMenu::ContainerHeight(std::size_t n)
{
    // The division drops the remainder and one row is added: 3 entries give 104, 4 give 208, and
    // an empty list still has 104.
    return static_cast<float>(n / Columns) * RowHeight + RowHeight;
}

void CraftMenu::RegisterEntryTemplate()
{
    if (Stage::Templates::Has(EntryTemplate)) return;
    Stage::Templates::Register(EntryTemplate, [](Stage::GameObject& entry) {
        entry.AddComponent<Stage::RectTransform>()->Place({0, 1}, {0, 0}, {96, 96});
        auto* background = entry.AddComponent<Stage::Image>();
        background->sprite = "white";
        entry.AddComponent<Stage::Button>();
        auto* icon = entry.GetScene().CreateObject("Icon", &entry.GetTransform());
        icon->AddComponent<Stage::RectTransform>()->Stretch(14, 14, 14, 14);
        auto* picture = icon->AddComponent<Stage::Image>();
        picture->preserveAspect = true;
        // The icon lies over the button's background, so it must not catch the taps meant for the
        // button.
        picture->raycastTarget = false;
    });
}

void CraftMenu::Refresh(World::ItemType type) { Refresh(std::vector<World::ItemType>{type}); }

void CraftMenu::Refresh(const std::vector<World::ItemType>& types)
{
    // Looked up on each refresh rather than kept, since a new game start fills a fresh registry.
    _environment = Fetch<World::WorldOperations>();
    _mgCraftQuick = Fetch<Engine::Manager::ManagerCraftQuick>();
    if (_environment == nullptr)
    {
        Stage::Log::Warning("the recipe list has no world to read its items from; it stays as it was");
        return;
    }
    std::vector<std::int32_t> names;
    for (const auto tag : _craftTags)
        for (const auto type : types)
            for (const auto name : _environment->GetItemsByType(type, tag)) names.push_back(static_cast<std::int32_t>(name));
    // Names arrive grouped by tag and type; sorting merges the groups into one ascending order.
    // Repeated names are kept.
    std::sort(names.begin(), names.end());
    Show(std::move(names));
}

void CraftMenu::Show(std::vector<std::int32_t> names)
{
    auto* pool = Fetch<Engine::Manager::ManagerPoolSimple>();
    // Old entries go back before new ones are spawned, so the pool can hand the same objects out
    // again.
    for (auto* entry : _items)
        if (pool) pool->Recycle(entry);
    _items.clear();
    if (pool == nullptr || _item == nullptr || _itemContainer == nullptr) return;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const auto item = static_cast<World::ItemName>(names[i]);
        // Without the quick-craft manager everything counts as not craftable and shows red.
        const bool craftable = _mgCraftQuick != nullptr && _mgCraftQuick->CanCraft(item);
        Stage::GameObject* entry = pool->Spawn(_item);
        if (entry == nullptr) continue;
        entry->name = World::ToString(item);
        entry->GetTransform().localScale = glm::vec3(1.0f);
        // Positions are cell centres measured from the container's top left, with y going down as
        // negative. Entry 5 is column 1, row 1: x = 104 + 52 = 156 and y = -104 - 52 = -156.
        if (auto* rect = entry->GetComponent<Stage::RectTransform>())
            rect->Place({0, 1},
                        {static_cast<float>(i % Columns) * RowHeight + RowHeight / 2,
                         -static_cast<float>(i / Columns) * RowHeight - RowHeight / 2},
                        {96, 96});
        if (auto* background = entry->GetComponent<Stage::Image>()) background->color = craftable ? _spriteGreen : _spriteRed;
        const auto* definition = _environment ? _environment->GetItemDefinitionFromAllItem(item) : nullptr;
        if (definition == nullptr) definition = World::GetItemDefinitionFromAllItem(item);
        // An item without a definition gets an empty sprite; one whose icon is empty falls back to
        // its voxel type name.
        if (auto* icon = FindWidget<Stage::Image>(*entry, "Icon"))
            icon->sprite = definition == nullptr ? "" : definition->icon.empty() ? definition->voxelTypeName : definition->icon;
        if (auto* button = entry->GetComponent<Stage::Button>())
        {
            // A reused entry still carries the handler of its previous item; left in place, one
            // tap would select both.
            button->onClick.Clear();
            const std::string name = entry->name;
            button->onClick.Add(Stage::Delegate<void()>::Unique([this, name] { OnSelectItem(name); }));
        }
        _items.push_back(entry);
    }
    _itemContainer->sizeDelta.y = ContainerHeight(_items.size());
    _firstRow = 0;
    ShowWindow();
}

void CraftMenu::Scroll(int rows)
{
    // Rounds up to whole rows: 9 entries make (9 + 3) / 4 = 3.
    const int total = static_cast<int>((_items.size() + Columns - 1) / Columns);
    // The last allowed first row keeps the window full: 7 rows with 5 visible stop at 2. When all
    // rows fit, the inner max keeps the upper bound at 0.
    _firstRow = std::clamp(_firstRow + rows, 0, std::max(0, total - _visibleRows));
    ShowWindow();
}

void CraftMenu::ShowWindow()
{
    // A positive offset lifts the container, so the first visible row lands at the top: row 2
    // lifts it by 208.
    if (_itemContainer) _itemContainer->anchoredPosition.y = static_cast<float>(_firstRow) * RowHeight;
    for (std::size_t i = 0; i < _items.size(); ++i)
    {
        const int row = static_cast<int>(i / Columns);
        const bool inside = row >= _firstRow && row < _firstRow + _visibleRows;
        std::vector<Stage::Image*> images;
        _items[i]->GetComponentsInChildren<Stage::Image>(images, true);
        for (auto* image : images) image->SetEnabled(inside);
        if (auto* button = _items[i]->GetComponent<Stage::Button>()) button->SetInteractable(inside);
    }
}

void CraftMenu::OnSelectItem(const std::string& name)
{
    // Reverses the ToString that named the entry in Show.
    const auto item = World::ParseItemName(name);
    if (!item)
    {
        Stage::Log::Error("mylog: craft quick parse sai.");
        return;
    }
    // The manager takes the choice before the popup's callback runs, so the callback can show the
    // recipe.
    if (_mgCraftQuick) _mgCraftQuick->Preview(*item);
    if (onPreview) onPreview();
}

} // namespace Voxmire::UI
