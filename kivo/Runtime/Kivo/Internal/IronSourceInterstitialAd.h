// IronSource's one interstitial: the network reports on fixed tags, which
// its plug-in routes here.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/AdShow.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <string>

namespace Kivo::Internal
{

// The first five methods down to AdId serve callers; the On methods are entry points for the
// plug-in's report handlers.
class IronSourceInterstitialAd : public ObserverManager<AdObserver>, public IFullScreenAd
{
public:
    IronSourceInterstitialAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, IMessageBridge& bridge,
                             std::string network, std::string adId);

    bool IsLoaded() override;
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;
    const std::string& AdId() const { return _adId; }

    void OnLoaded();
    void OnFailedToLoad(int code, const std::string& message);
    void OnFailedToShow();
    void OnClicked();
    void OnClosed();

private:
    AdShow _show;
    // Not owned: the bridge must outlive this ad.
    IMessageBridge* _bridge;
    std::string _network;
    std::string _adId;
    // Belongs to this ad alone, unlike the displayer inside _show, which is passed in and shared
    // with other full-screen ads.
    AsyncHelper<bool> _loader;
};

} // namespace Kivo::Internal
