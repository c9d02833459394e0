/*
 * Shows a rewarded ad through the native bridge and ends the pending show when the plug-in passes
 * on a failure or a close. Clicks and loads are forwarded to the observers.
 */
#include "kivo/Runtime/Kivo/Internal/IronSourceRewardedAd.h"

#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

IronSourceRewardedAd::IronSourceRewardedAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, IMessageBridge& bridge,
                                           std::string network, std::string adId)
    : _show(std::move(displayer)), _bridge(&bridge), _network(std::move(network)), _adId(std::move(adId))
{
}

bool IronSourceRewardedAd::IsLoaded() { return Utils::ToBool(_bridge->Call("IronSourceBridgeHasRewardedAd", "")); }

Stage::Task<AdResult> IronSourceRewardedAd::Show()
{
    return _show.Start([this] { _bridge->Call("IronSourceBridgeShowRewardedAd", _adId); });
}

// Load leaves nothing pending here, so there is no task to resolve and no OnLoadResult to send.
void IronSourceRewardedAd::OnLoaded()
{
    DispatchEvent([](const AdObserver& o) {
        if (o.OnLoaded) o.OnLoaded();
    });
}

void IronSourceRewardedAd::OnFailedToShow() { _show.Resolve(AdResult::Failed); }

void IronSourceRewardedAd::OnClicked()
{
    _show.Clicked();
    DispatchEvent([](const AdObserver& o) {
        if (o.OnClicked) o.OnClicked();
    });
}

// The reward decides the outcome: closing early without it gives Canceled, not Failed.
void IronSourceRewardedAd::OnClosed(bool rewarded) { _show.Resolve(rewarded ? AdResult::Completed : AdResult::Canceled); }

} // namespace Kivo::Internal
