/*
 * Keeps a list of banners in priority order and forwards their events to its own observers. A load
 * report puts the banner into _loadedItems, and Invalidate then picks the first listed banner
 * found there. Visibility, anchor, position and size set on the group are passed on to the
 * banners.
 */
#include "kivo/Runtime/Kivo/MultiBannerAd.h"

#include "kivo/Runtime/Kivo/TaskExtensions.h"

namespace Kivo
{

// The observers hold a raw this, so they are removed while the items are still alive.
MultiBannerAd::~MultiBannerAd() { _handle.Clear(); }

void MultiBannerAd::AddItem(std::shared_ptr<IBannerAd> item)
{
    _items.push_back(item);
    item->SetIsVisible(_visible);
    IBannerAd* raw = item.get();
    AdObserver observer;
    // The item is captured as a raw pointer: a shared one, stored in the item's own observer,
    // would keep the item alive for ever.
    observer.OnLoaded = [this, raw] {
        _loadedItems.insert(raw);
        Invalidate();
        DispatchEvent([](const AdObserver& o) {
            if (o.OnLoaded) o.OnLoaded();
        });
    };
    observer.OnLoadResult = [this](const AdLoadResult& result) {
        DispatchEvent([&](const AdObserver& o) {
            if (o.OnLoadResult) o.OnLoadResult(result);
        });
    };
    observer.OnClicked = [this] {
        DispatchEvent([](const AdObserver& o) {
            if (o.OnClicked) o.OnClicked();
        });
    };
    _handle.Bind<AdObserver>(*item).AddObserver(std::move(observer));
}

bool MultiBannerAd::IsLoaded()
{
    for (const auto& item : _items)
        if (item->IsLoaded()) return true;
    return false;
}

// The coroutine holds a shared pointer to the group, so the group survives the waits even if its
// caller lets go; it must therefore be owned by a shared_ptr.
Stage::Task<bool> MultiBannerAd::Load() { return LoadImpl(shared_from_this()); }

Stage::Task<bool> MultiBannerAd::LoadImpl(std::shared_ptr<MultiBannerAd> self)
{
    bool result = false;
    // Iterates over a copy, since AddItem during a wait could reallocate the list.
    const auto items = self->_items;
    for (const auto& item : items)
    {
        if ((item.get() == self->_activeItem && self->_visible) || self->_loadedItems.contains(item.get())) continue;
        auto load = item->Load();
        if (co_await load) result = true;
    }
    co_return result;
}

void MultiBannerAd::SetIsVisible(bool value)
{
    _visible = value;
    Invalidate();
    for (const auto& item : _items)
        if (!_loadedItems.contains(item.get())) TaskExtensions::Forget(item->Load());
}

void MultiBannerAd::SetAnchor(glm::vec2 value)
{
    _anchor = value;
    for (const auto& item : _items) item->SetAnchor(value);
}

void MultiBannerAd::SetPosition(glm::vec2 value)
{
    _position = value;
    for (const auto& item : _items) item->SetPosition(value);
}

void MultiBannerAd::SetSize(glm::vec2 value)
{
    for (const auto& item : _items) item->SetSize(value);
}

// With A listed before B, B loading first makes B active; when A loads later, A is shown first and
// B is hidden after it. With nothing loaded the active item stays null.
void MultiBannerAd::Invalidate()
{
    IBannerAd* previous = _activeItem;
    for (const auto& item : _items)
    {
        if (_loadedItems.contains(item.get()))
        {
            _activeItem = item.get();
            break;
        }
    }
    if (_activeItem != nullptr) _activeItem->SetIsVisible(_visible);
    if (previous != nullptr && previous != _activeItem) previous->SetIsVisible(false);
}

} // namespace Kivo
