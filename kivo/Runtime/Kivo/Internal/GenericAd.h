// One format's rules in front of its network ad(s): the interval between
// completed shows, and a connection test before every show.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/Capper.h"
#include "kivo/Runtime/Kivo/ObserverHandle.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>

namespace Kivo::Internal
{

class GenericAd : public ObserverManager<AdObserver>,
                  public IFullScreenAd,
                  public std::enable_shared_from_this<GenericAd>
{
public:
    // interval: seconds between completed shows.
    GenericAd(std::shared_ptr<IFullScreenAd> ad, float interval);
    ~GenericAd() override;

    bool IsLoaded() override { return _ad->IsLoaded(); }
    Stage::Task<bool> Load() override { return _ad->Load(); }
    Stage::Task<AdResult> Show() override;

    const std::shared_ptr<IFullScreenAd>& Inner() const { return _ad; }
    float Interval() const { return _capper.Interval(); }

private:
    static Stage::Task<AdResult> ShowImpl(std::shared_ptr<GenericAd> self);

    std::shared_ptr<IFullScreenAd> _ad;
    Capper _capper;
    ObserverHandle _handle;
};

} // namespace Kivo::Internal
