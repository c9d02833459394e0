// IronSource's one rewarded ad. The network loads rewarded ads by itself, so
// Load only reports whether one is there.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/AdShow.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <string>

namespace Kivo::Internal
{

class IronSourceRewardedAd : public ObserverManager<AdObserver>, public IFullScreenAd
{
public:
    IronSourceRewardedAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, IMessageBridge& bridge,
                         std::string network, std::string adId);

    bool IsLoaded() override;
    Stage::Task<bool> Load() override { return Stage::Task<bool>::FromResult(IsLoaded()); }
    Stage::Task<AdResult> Show() override;
    const std::string& AdId() const { return _adId; }

    void OnLoaded();
    void OnFailedToShow();
    void OnClicked();
    void OnClosed(bool rewarded);

private:
    AdShow _show;
    IMessageBridge* _bridge;
    std::string _network;
    std::string _adId;
};

} // namespace Kivo::Internal
