// A Unity Ads full-screen ad. Both kinds use the network's rewarded-ad calls;
// they differ only in how a close report becomes a result.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/AdShow.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <memory>
#include <string>

namespace Kivo::Internal
{

class UnityAds;

class UnityFullScreenAd : public ObserverManager<AdObserver>, public IFullScreenAd
{
public:
    bool IsLoaded() override;
    // Asks the network to load in the background and answers whether an ad is there now.
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;
    const std::string& AdId() const { return _adId; }

    void OnLoaded();
    void OnFailedToShow();
    void OnClosed(bool rewarded);

protected:
    UnityFullScreenAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, std::weak_ptr<UnityAds> plugin,
                      std::string adId);
    virtual AdResult CloseResult(bool rewarded) const = 0;

private:
    AdShow _show;
    std::weak_ptr<UnityAds> _plugin;
    std::string _adId;
};

} // namespace Kivo::Internal
