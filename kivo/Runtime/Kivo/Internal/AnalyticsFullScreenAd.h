// Reports every show of its format to analytics as a "kivo_ad" event.
#pragma once

#include "kivo/Runtime/Kivo/IAnalyticsManager.h"
#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

class AnalyticsFullScreenAd : public ObserverManager<AdObserver>,
                              public IFullScreenAd,
                              public std::enable_shared_from_this<AnalyticsFullScreenAd>
{
public:
    AnalyticsFullScreenAd(std::shared_ptr<IFullScreenAd> ad, std::shared_ptr<IAnalyticsManager> manager,
                          AdFormat format);

    bool IsLoaded() override { return _ad->IsLoaded(); }
    Stage::Task<bool> Load() override { return _ad->Load(); }
    Stage::Task<AdResult> Show() override;

    const std::shared_ptr<IFullScreenAd>& Inner() const { return _ad; }

private:
    static Stage::Task<AdResult> ShowImpl(std::shared_ptr<AnalyticsFullScreenAd> self);

    std::shared_ptr<IFullScreenAd> _ad;
    std::shared_ptr<IAnalyticsManager> _manager;
    AdFormat _format;
    ObserverHandle _handle; // never bound: events of the inner ad are not forwarded
};

} // namespace Kivo::Internal
