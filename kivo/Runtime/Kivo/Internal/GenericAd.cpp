/*
 * Puts the interval and connection rules in front of a show. Show() checks the cap first, then the
 * connection, then that an ad is loaded, and the first check that fails decides the result. After
 * a show it requests the next ad and, if the show was completed, closes the cap.
 */
#include "kivo/Runtime/Kivo/Internal/GenericAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/Platform.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"

namespace Kivo::Internal
{
namespace
{
constexpr float ConnectionTimeOut = 0.2f;
constexpr int NotLoadedWaitMilliseconds = 100;
} // namespace

GenericAd::GenericAd(std::shared_ptr<IFullScreenAd> ad, float interval) : _ad(std::move(ad)), _capper(interval)
{
    _handle.Bind<AdObserver>(*_ad).AddObserver(ForwardTo(*this));
}

// The forwarder on the inner ad holds a bare pointer to this object, and the inner ad may live
// longer.
GenericAd::~GenericAd() { _handle.Clear(); }

// The coroutine owns a reference, so the ad survives its awaits even if the caller lets go.
Stage::Task<AdResult> GenericAd::Show() { return ShowImpl(shared_from_this()); }

Stage::Task<AdResult> GenericAd::ShowImpl(std::shared_ptr<GenericAd> self)
{
    if (self->_capper.IsCapped()) co_return AdResult::Capped;
    const std::string host = MediationManager::Instance().Settings().ConnectionTestHost;
    if (self->_ad->IsLoaded())
    {
        auto test = Platform::TestConnection(host, ConnectionTimeOut);
        const bool connected = co_await test;
        if (!connected) co_return AdResult::NoInternet;
    }
    else
    {
        // The load is not awaited: it gets the 100 ms wait and the connection test to finish, and
        // then the check below decides.
        TaskExtensions::Forget(self->_ad->Load());
        auto wait = Stage::Delay(NotLoadedWaitMilliseconds);
        auto test = Platform::TestConnection(host, ConnectionTimeOut);
        co_await wait;
        const bool connected = co_await test;
        if (!connected) co_return AdResult::NoInternet;
    }
    if (!self->_ad->IsLoaded()) co_return AdResult::NotLoaded;
    auto show = self->_ad->Show();
    const AdResult result = co_await show;
    TaskExtensions::Forget(self->_ad->Load());
    // Other results leave the cap open: with an interval of 60, a completed show blocks the next
    // for 60 s, a failed one does not.
    if (result == AdResult::Completed) self->_capper.Cap();
    co_return result;
}

} // namespace Kivo::Internal
