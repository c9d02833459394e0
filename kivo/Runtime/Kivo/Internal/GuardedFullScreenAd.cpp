/*
 * Guards one full-screen ad with three flags: loaded, loading and displaying. A load starts just
 * when all three are off, and a show needs the first on and the others off. A failed load may
 * schedule a retry on a real-time timer, which goes through Load() again, so a further failure
 * schedules the next one. The coroutines own the guard while they wait, but the timer holds it
 * weakly.
 */
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/Internal/ILoadCapped.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/Internal/RealTime.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Kivo::Internal
{

GuardedFullScreenAd::GuardedFullScreenAd(std::shared_ptr<IFullScreenAd> ad, bool appOpen)
    : _ad(std::move(ad)), _appOpen(appOpen)
{
    _handle.Bind<AdObserver>(*_ad).AddObserver(ForwardTo(*this));
}

GuardedFullScreenAd::~GuardedFullScreenAd() { _handle.Clear(); }

// Not a plain read: expiry is noticed here, when someone asks. With an expiry of 3600, an ad
// loaded at 100 s still counts at 3700 s and is dropped just after that. Dropping it starts no
// load by itself.
bool GuardedFullScreenAd::IsLoaded()
{
    const auto& settings = MediationManager::Instance().Settings();
    if (_isLoaded && settings.ExpireLoadedAds)
    {
        const double expiry = _appOpen ? settings.AppOpenAdExpiry : settings.AdExpiry;
        if (RealTime::Now() - _loadedAt > expiry)
        {
            _isLoaded = false;
            Stage::Log::Debug("kivo-x: GuardedFullScreenAd: the loaded ad expired; it will be loaded again");
        }
    }
    return _isLoaded;
}

Stage::Task<bool> GuardedFullScreenAd::Load() { return LoadImpl(shared_from_this()); }

Stage::Task<bool> GuardedFullScreenAd::LoadImpl(std::shared_ptr<GuardedFullScreenAd> self)
{
    if (self->IsLoaded()) co_return true;
    if (self->_displaying || self->_loading) co_return false;
    self->_loading = true;
    bool loaded = false;
    try
    {
        auto load = self->_ad->Load();
        loaded = co_await load;
    }
    catch (...)
    {
        // If the flag stayed set, later loads would return false and shows would fail. The
        // exception also skips the retry below.
        self->_loading = false;
        throw;
    }
    self->_isLoaded = loaded;
    // Stored after a failed load too, without effect, as it is read just while _isLoaded is true.
    self->_loadedAt = RealTime::Now();
    self->_loading = false;
    if (loaded)
        self->_retrier.Reset();
    else
        self->ScheduleRetry();
    co_return self->_isLoaded;
}

void GuardedFullScreenAd::ScheduleRetry()
{
    if (!MediationManager::Instance().Settings().RetryFailedLoads || _retryPending) return;
    // The longer wait wins: a back-off of 1 s with 29.5 s left on the cap waits 29.5 s.
    // NextDelay() is called either way, so the back-off moves on even when the cap decides.
    RetryAfter(std::max<double>(_retrier.NextDelay(), LoadCapRemaining()));
}

double GuardedFullScreenAd::LoadCapRemaining() const
{
    // An inner ad that is not an ILoadCapped gives a null pointer and counts as having no cap.
    const auto* capped = dynamic_cast<const ILoadCapped*>(_ad.get());
    return capped ? capped->LoadCapRemaining() : 0.0;
}

void GuardedFullScreenAd::RetryAfter(double seconds)
{
    _retryPending = true;
    std::weak_ptr<GuardedFullScreenAd> weak = weak_from_this();
    // Rounded up to the millisecond: the retry must not come before the load cap has opened.
    const bool timed = RealTime::After(std::ceil(seconds * 1000.0) / 1000.0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared first, so that the renewed wait or a failure of the new load can set it again.
        self->_retryPending = false;
        // The ad was loaded, or is busy, since the timer was set. This retry is simply dropped.
        if (self->_isLoaded || self->_loading || self->_displaying) return;
        // The cap's own timer may fire in the same frame just after this one: wait for it, the
        // back-off step is not used up.
        if (const double capped = self->LoadCapRemaining(); capped > 0)
        {
            self->RetryAfter(capped);
            return;
        }
        TaskExtensions::Forget(self->Load());
    });
    // No timer was set, so nothing would ever clear the flag and later failures could not schedule
    // a retry.
    if (!timed) _retryPending = false;
}

Stage::Task<AdResult> GuardedFullScreenAd::Show() { return ShowImpl(shared_from_this()); }

Stage::Task<AdResult> GuardedFullScreenAd::ShowImpl(std::shared_ptr<GuardedFullScreenAd> self)
{
    if (!self->IsLoaded() || self->_loading || self->_displaying) co_return AdResult::Failed;
    self->_displaying = true;
    // Cleared before the show and not restored, so a show that fails uses up the ad as well and a
    // new load is needed.
    self->_isLoaded = false;
    AdResult result = AdResult::Failed;
    try
    {
        auto show = self->_ad->Show();
        result = co_await show;
    }
    catch (...)
    {
        // Left set, this would block both further loads and further shows.
        self->_displaying = false;
        throw;
    }
    self->_displaying = false;
    co_return result;
}

} // namespace Kivo::Internal
