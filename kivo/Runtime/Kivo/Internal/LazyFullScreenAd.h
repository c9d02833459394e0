// The full-screen ad the ads manager hands out before any network has
// started: empty (NotInitialized) until the configured ad is set into it,
// and the keeper of the display cap shared by every format.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/ICapper.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

class LazyFullScreenAd : public ObserverManager<AdObserver>,
                         public IFullScreenAd,
                         public std::enable_shared_from_this<LazyFullScreenAd>
{
public:
    explicit LazyFullScreenAd(std::shared_ptr<ICapper> displayCapper);
    ~LazyFullScreenAd() override;

    const std::shared_ptr<IFullScreenAd>& Ad() const { return _ad; }
    // Binds to the new ad and starts loading it; null only unbinds (the old ad stays referenced).
    void SetAd(std::shared_ptr<IFullScreenAd> ad);

    bool IsLoaded() override { return _ad && _ad->IsLoaded(); }
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;

private:
    static Stage::Task<AdResult> ShowImpl(std::shared_ptr<LazyFullScreenAd> self);

    std::shared_ptr<IFullScreenAd> _ad;
    std::shared_ptr<ICapper> _displayCapper;
    ObserverHandle _handle;
};

} // namespace Kivo::Internal
