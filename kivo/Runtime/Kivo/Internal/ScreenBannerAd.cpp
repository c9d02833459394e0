/*
 * Ties the wrapped banner's reports to this wrapper's own observers.
 */
#include "kivo/Runtime/Kivo/Internal/ScreenBannerAd.h"

#include "kivo/Runtime/Kivo/Internal/Forwarding.h"
#include "kivo/Runtime/Kivo/Platform.h"

namespace Kivo::Internal
{

ScreenBannerAd::ScreenBannerAd(std::shared_ptr<IBannerAd> ad)
    : _ad(std::move(ad)), _screenHeight(Platform::GetViewSize().second)
{
    _handle.Bind<AdObserver>(*_ad).AddObserver(ForwardTo(*this));
}

// The forwarder refers to this object, so it is unhooked before the members go.
ScreenBannerAd::~ScreenBannerAd() { _handle.Clear(); }

} // namespace Kivo::Internal
