// Keeps a banner's loads from overlapping and holds its "loaded" flag.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

// Must be owned by a std::shared_ptr, as Load() calls shared_from_this().
class GuardedBannerAd : public ObserverManager<AdObserver>,
                        public IBannerAd,
                        public std::enable_shared_from_this<GuardedBannerAd>
{
public:
    explicit GuardedBannerAd(std::shared_ptr<IBannerAd> ad);
    ~GuardedBannerAd() override;

    // Answers from the guard's own flag, not from the inner ad. Forwarded OnLoaded events do not
    // set it, so it can still be false while an observer handles one.
    bool IsLoaded() override { return _isLoaded; }
    Stage::Task<bool> Load() override;
    void SetIsVisible(bool value) override { _ad->SetIsVisible(value); }
    void SetAnchor(glm::vec2 value) override { _ad->SetAnchor(value); }
    void SetPosition(glm::vec2 value) override { _ad->SetPosition(value); }
    void SetSize(glm::vec2 value) override { _ad->SetSize(value); }

    const std::shared_ptr<IBannerAd>& Inner() const { return _ad; }

private:
    // Static and given an owning pointer, so the guard stays alive while the load is awaited.
    static Stage::Task<bool> LoadImpl(std::shared_ptr<GuardedBannerAd> self);

    std::shared_ptr<IBannerAd> _ad;
    bool _loading = false;
    ObserverHandle _handle;
    // Set from the result of a load; once true it stays true.
    bool _isLoaded = false;
};

} // namespace Kivo::Internal
