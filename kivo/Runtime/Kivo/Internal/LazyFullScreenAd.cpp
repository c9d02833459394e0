/*
 * Forwards loads, shows and events to an ad set later, and wraps each show in the display cap.
 * Without an ad, Load gives false and Show gives NotInitialized.
 */
#include "kivo/Runtime/Kivo/Internal/LazyFullScreenAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"

namespace Kivo::Internal
{

LazyFullScreenAd::LazyFullScreenAd(std::shared_ptr<ICapper> displayCapper) : _displayCapper(std::move(displayCapper))
{
}

LazyFullScreenAd::~LazyFullScreenAd() { _handle.Clear(); }

void LazyFullScreenAd::SetAd(std::shared_ptr<IFullScreenAd> ad)
{
    _handle.Clear();
    if (!ad) return;
    _handle.Bind<AdObserver>(*ad).AddObserver(ForwardTo(*this));
    _ad = std::move(ad);
    TaskExtensions::Forget(_ad->Load());
}

Stage::Task<bool> LazyFullScreenAd::Load()
{
    if (!_ad) return Stage::Task<bool>::FromResult(false);
    return _ad->Load();
}

Stage::Task<AdResult> LazyFullScreenAd::Show() { return ShowImpl(shared_from_this()); }

// The coroutine takes a shared reference so that this object outlives the wait, even if the game
// drops it during the show.
Stage::Task<AdResult> LazyFullScreenAd::ShowImpl(std::shared_ptr<LazyFullScreenAd> self)
{
    if (!self->_ad) co_return AdResult::NotInitialized;
    if (self->_displayCapper->IsCapped()) co_return AdResult::Capped;
    // Locked for the length of the show. Both ways out unlock and then cap, so the interval starts
    // when the show ends, whatever its result.
    self->_displayCapper->Lock();
    AdResult result = AdResult::Failed;
    try
    {
        auto show = self->_ad->Show();
        result = co_await show;
    }
    catch (...)
    {
        self->_displayCapper->Unlock();
        self->_displayCapper->Cap();
        throw;
    }
    self->_displayCapper->Unlock();
    self->_displayCapper->Cap();
    co_return result;
}

} // namespace Kivo::Internal
