/*
 * Wraps a banner, passes its events on and remembers a successful load, after which Load() answers
 * true without asking the inner ad.
 */
#include "kivo/Runtime/Kivo/Internal/GuardedBannerAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"

namespace Kivo::Internal
{

GuardedBannerAd::GuardedBannerAd(std::shared_ptr<IBannerAd> ad) : _ad(std::move(ad))
{
    _handle.Bind<AdObserver>(*_ad).AddObserver(ForwardTo(*this));
}

// Removes the forwarder, which points at this object, from an inner ad that others may still hold.
GuardedBannerAd::~GuardedBannerAd() { _handle.Clear(); }

Stage::Task<bool> GuardedBannerAd::Load() { return LoadImpl(shared_from_this()); }

Stage::Task<bool> GuardedBannerAd::LoadImpl(std::shared_ptr<GuardedBannerAd> self)
{
    if (self->_isLoaded) co_return true;
    if (self->_loading)
    {
        auto load = self->_ad->Load();
        const bool result = co_await load;
        co_return result;
    }
    self->_loading = true;
    bool loaded = false;
    try
    {
        auto load = self->_ad->Load();
        loaded = co_await load;
    }
    catch (...)
    {
        // Without this reset a load that throws would leave the guard marked as loading for good.
        self->_loading = false;
        throw;
    }
    self->_isLoaded = loaded;
    self->_loading = false;
    co_return self->_isLoaded;
}

} // namespace Kivo::Internal
