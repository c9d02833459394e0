// Keeps load and show of one network ad from overlapping and holds the
// authoritative "loaded" flag for the layers above: it turns true only
// through a load this guard ran, and false the moment a show starts.
// With the mediation settings' mends on, an ad loaded longer ago than its
// expiry counts as not loaded, and a failed load is retried on a back-off
// (1 s doubling to 64 s), never before the inner ad's load cap opens again.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/Retrier.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

class GuardedFullScreenAd : public ObserverManager<AdObserver>,
                            public IFullScreenAd,
                            public std::enable_shared_from_this<GuardedFullScreenAd>
{
public:
    // appOpen: the ad keeps for the longer app-open expiry.
    explicit GuardedFullScreenAd(std::shared_ptr<IFullScreenAd> ad, bool appOpen = false);
    ~GuardedFullScreenAd() override;

    bool IsLoaded() override;
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;

    const std::shared_ptr<IFullScreenAd>& Inner() const { return _ad; }
    bool RetryPending() const { return _retryPending; }

private:
    static Stage::Task<bool> LoadImpl(std::shared_ptr<GuardedFullScreenAd> self);
    static Stage::Task<AdResult> ShowImpl(std::shared_ptr<GuardedFullScreenAd> self);
    void ScheduleRetry();
    void RetryAfter(double seconds);
    double LoadCapRemaining() const;

    std::shared_ptr<IFullScreenAd> _ad;
    bool _loading = false;
    bool _displaying = false;
    ObserverHandle _handle;
    Retrier _retrier{1.0f, 2.0f, 64.0f};
    bool _isLoaded = false;
    bool _appOpen;
    double _loadedAt = 0;
    bool _retryPending = false;
};

} // namespace Kivo::Internal
