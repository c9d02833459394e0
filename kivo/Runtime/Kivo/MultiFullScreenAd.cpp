/*
 * Tries full-screen ads one after another in the order they were added, and forwards their events
 * to its own observers. Load and Show are coroutines that hold a shared pointer to the group, so
 * it outlives their waits and must be owned by a shared_ptr.
 */
#include "kivo/Runtime/Kivo/MultiFullScreenAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"

namespace Kivo
{

MultiFullScreenAd::~MultiFullScreenAd() { _handle.Clear(); }

void MultiFullScreenAd::AddItem(std::shared_ptr<IFullScreenAd> item)
{
    _items.push_back(item);
    _handle.Bind<AdObserver>(*item).AddObserver(Internal::ForwardTo(*this));
}

bool MultiFullScreenAd::IsLoaded()
{
    for (const auto& item : _items)
        if (item->IsLoaded()) return true;
    return false;
}

Stage::Task<bool> MultiFullScreenAd::Load() { return LoadImpl(shared_from_this()); }

Stage::Task<bool> MultiFullScreenAd::LoadImpl(std::shared_ptr<MultiFullScreenAd> self)
{
    // Counts only loads made by this call: if every item was loaded already, the answer is false.
    bool result = false;
    // A copy: an item's continuation may not change the list, but the list is not ours to hold across awaits.
    const auto items = self->_items;
    for (const auto& item : items)
    {
        if (item->IsLoaded()) continue;
        auto load = item->Load();
        if (co_await load) result = true;
    }
    co_return result;
}

Stage::Task<AdResult> MultiFullScreenAd::Show() { return ShowImpl(shared_from_this()); }

Stage::Task<AdResult> MultiFullScreenAd::ShowImpl(std::shared_ptr<MultiFullScreenAd> self)
{
    // An empty list ends as Failed.
    AdResult result = AdResult::Failed;
    const auto items = self->_items;
    for (const auto& item : items)
    {
        // Canceled also ends the search: if the first item fails and the second is canceled, the
        // third is not shown, but the loop still goes on to reload it if it is empty.
        if (result == AdResult::Failed)
        {
            auto show = item->Show();
            result = co_await show;
        }
        if (!item->IsLoaded()) TaskExtensions::Forget(item->Load());
    }
    co_return result;
}

} // namespace Kivo
