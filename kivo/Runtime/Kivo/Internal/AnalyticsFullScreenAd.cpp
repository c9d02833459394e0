/*
 * Wraps a full-screen ad so that a show's result is logged before the caller receives it.
 */
#include "kivo/Runtime/Kivo/Internal/AnalyticsFullScreenAd.h"

#include "kivo/Runtime/Kivo/AdEvent.h"

namespace Kivo::Internal
{

AnalyticsFullScreenAd::AnalyticsFullScreenAd(std::shared_ptr<IFullScreenAd> ad,
                                             std::shared_ptr<IAnalyticsManager> manager, AdFormat format)
    : _ad(std::move(ad)), _manager(std::move(manager)), _format(format)
{
}

// The object must already be owned by a shared_ptr; the coroutine's self parameter then keeps it
// alive until the show ends.
Stage::Task<AdResult> AnalyticsFullScreenAd::Show() { return ShowImpl(shared_from_this()); }

Stage::Task<AdResult> AnalyticsFullScreenAd::ShowImpl(std::shared_ptr<AnalyticsFullScreenAd> self)
{
    auto show = self->_ad->Show();
    const AdResult result = co_await show;
    self->_manager->LogEvent(AdEvent(self->_format, result));
    co_return result;
}

} // namespace Kivo::Internal
