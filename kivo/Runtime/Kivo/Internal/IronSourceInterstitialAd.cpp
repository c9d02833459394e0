/*
 * Turns requests for an interstitial into native calls whose outcome arrives later as a report.
 * Load leaves a pending operation in _loader and Show one in _show; the On methods, called by the
 * plug-in, resolve them and inform the observers.
 */
#include "kivo/Runtime/Kivo/Internal/IronSourceInterstitialAd.h"

#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

IronSourceInterstitialAd::IronSourceInterstitialAd(std::shared_ptr<AsyncHelper<AdResult>> displayer,
                                                   IMessageBridge& bridge, std::string network, std::string adId)
    : _show(std::move(displayer)), _bridge(&bridge), _network(std::move(network)), _adId(std::move(adId))
{
}

bool IronSourceInterstitialAd::IsLoaded() { return Utils::ToBool(_bridge->Call("IronSourceBridgeHasInterstitialAd", "")); }

Stage::Task<bool> IronSourceInterstitialAd::Load()
{
    // A second Load while one is pending sends no new request and shares the first one's result.
    return _loader.Process([this] { _bridge->Call("IronSourceBridgeLoadInterstitialAd", ""); }, [](bool) {});
}

Stage::Task<AdResult> IronSourceInterstitialAd::Show()
{
    return _show.Start([this] { _bridge->Call("IronSourceBridgeShowInterstitialAd", _adId); });
}

void IronSourceInterstitialAd::OnLoaded()
{
    // A loaded report can also come when nobody asked for a load. OnLoadResult is then left out,
    // as there is no request to answer, but OnLoaded is still sent.
    if (_loader.IsProcessing())
    {
        _loader.Resolve(true);
        DispatchEvent([this](const AdObserver& o) {
            if (o.OnLoadResult) o.OnLoadResult(AdLoadResult{_network, true, 0, ""});
        });
    }
    DispatchEvent([](const AdObserver& o) {
        if (o.OnLoaded) o.OnLoaded();
    });
}

void IronSourceInterstitialAd::OnFailedToLoad(int code, const std::string& message)
{
    // Without a pending load there is nothing to fail, so neither event is sent.
    if (!_loader.IsProcessing()) return;
    _loader.Resolve(false);
    DispatchEvent([&](const AdObserver& o) {
        if (o.OnLoadResult) o.OnLoadResult(AdLoadResult{_network, false, code, message});
    });
}

void IronSourceInterstitialAd::OnFailedToShow() { _show.Resolve(AdResult::Failed); }

void IronSourceInterstitialAd::OnClicked()
{
    // A click does not end the show, which stays pending until a close or a failure is reported.
    _show.Clicked();
    DispatchEvent([](const AdObserver& o) {
        if (o.OnClicked) o.OnClicked();
    });
}

void IronSourceInterstitialAd::OnClosed() { _show.Resolve(AdResult::Completed); }

} // namespace Kivo::Internal
