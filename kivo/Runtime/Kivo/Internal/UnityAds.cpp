/*
 * Runs Unity Ads over the message bridge: calls go out by name with an ad id, and reports about
 * full-screen ads come back on three fixed tags. A show goes from UnityFullScreenAd::Show through
 * AdShow to ShowRewardedAd, which raises _displaying and notes the id. The close or failure report
 * lowers that flag, looks the ad up by id and resolves its show. A report that finds the flag down
 * goes to the displayer the ads share instead. The plug-in's map owns the ads while they hold the
 * plug-in weakly, so no ownership cycle forms.
 */
#include "kivo/Runtime/Kivo/Internal/UnityAds.h"

#include "kivo/Runtime/Kivo/Internal/AdReports.h"
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/UnityInterstitialAd.h"
#include "kivo/Runtime/Kivo/Internal/UnityRewardedAd.h"
#include "kivo/Runtime/Kivo/TaskExtensions.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

UnityFullScreenAd::UnityFullScreenAd(std::shared_ptr<AsyncHelper<AdResult>> displayer, std::weak_ptr<UnityAds> plugin,
                                     std::string adId)
    : _show(std::move(displayer)), _plugin(std::move(plugin)), _adId(std::move(adId))
{
}

bool UnityFullScreenAd::IsLoaded()
{
    auto plugin = _plugin.lock();
    // A plug-in that is already gone reads as "not loaded", and the bridge is not asked.
    return plugin && Utils::ToBool(plugin->Bridge().Call("UnityAdsBridgeHasRewardedAd", _adId));
}

Stage::Task<bool> UnityFullScreenAd::Load()
{
    // The reply is not awaited; a load that finishes later is announced by OnLoaded.
    if (auto plugin = _plugin.lock())
        TaskExtensions::Forget(plugin->Bridge().CallAsync("UnityAdsBridgeLoadRewardedAd", _adId));
    return Stage::Task<bool>::FromResult(IsLoaded());
}

Stage::Task<AdResult> UnityFullScreenAd::Show()
{
    return _show.Start([this] {
        if (auto plugin = _plugin.lock()) plugin->ShowRewardedAd(_adId);
    });
}

void UnityFullScreenAd::OnLoaded()
{
    DispatchEvent([](const AdObserver& o) {
        if (o.OnLoaded) o.OnLoaded();
    });
}

void UnityFullScreenAd::OnFailedToShow() { _show.Resolve(AdResult::Failed); }

// The reward flag means different things to the two kinds of ad, so the subclass turns it into a
// result.
void UnityFullScreenAd::OnClosed(bool rewarded) { _show.Resolve(CloseResult(rewarded)); }

UnityAds::UnityAds(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _destroyer(std::move(destroyer)),
      _net(bridge, std::move(logger), "unity_ads",
           {"UnityAds", "UnityAdsBridgeGetBannerAdSize", "UnityAdsBridgeCreateBannerAd", "UnityAdsBridgeDestroyAd"})
{
    _net.Logger()->Debug("UnityAds: constructor");
    try
    {
        // The payload on this tag is the bare ad id, so there is nothing to parse; an id with no
        // ad here is ignored.
        Register("UnityAdsBridgeOnLoaded", [this](const std::string& adId) {
            if (auto* ad = Find(adId)) ad->OnLoaded();
        });
        Register("UnityAdsBridgeOnFailedToShow", [this](const std::string& payload) {
            std::string adId;
            try
            {
                adId = BridgeRecords::ReadUnityFailedToShow(payload).ad_id;
            }
            catch (const std::exception& e)
            {
                // Without its id the report is taken as the one for the ad this plug-in is showing.
                AdReports::Unreadable("UnityAdsBridgeOnFailedToShow", e, "taken as a failed show");
                adId = _adId;
            }
            if (!_displaying)
            {
                AdShow::ResolveUnowned(*_net.Displayer(), AdResult::Failed);
                return;
            }
            // Lowered before the ad is told: a caller that resumes on the result and shows again
            // at once raises the flag anew, and clearing it afterwards would wipe that.
            _displaying = false;
            if (auto* ad = Find(adId)) ad->OnFailedToShow();
        });
        Register("UnityAdsBridgeOnClosed", [this](const std::string& payload) {
            OnClosedResponse report;
            try
            {
                report = BridgeRecords::ReadUnityClosed(payload);
            }
            catch (const std::exception& e)
            {
                // A close whose reward cannot be read earns none: the show this plug-in started fails.
                AdReports::Unreadable("UnityAdsBridgeOnClosed", e, "taken as a failed show");
                if (!_displaying)
                {
                    AdShow::ResolveUnowned(*_net.Displayer(), AdResult::Failed);
                    return;
                }
                _displaying = false;
                if (auto* ad = Find(_adId)) ad->OnFailedToShow();
                return;
            }
            if (!_displaying)
            {
                // No ad object is involved here, so CloseResult cannot decide; the reward flag is
                // mapped directly, as for a rewarded ad.
                AdShow::ResolveUnowned(*_net.Displayer(), report.rewarded ? AdResult::Completed : AdResult::Canceled);
                return;
            }
            _displaying = false;
            if (auto* ad = Find(report.ad_id)) ad->OnClosed(report.rewarded);
        });
    }
    catch (...)
    {
        // The destructor does not run when a constructor throws, so the handlers registered so
        // far, which hold this object's raw pointer, are taken off the bridge here.
        AdReports::DeregisterAll(_net.Bridge(), _registered);
        throw;
    }
}

// The handlers capture a raw this, so they must leave the bridge before the object goes, and the
// bridge must outlive the plug-in.
UnityAds::~UnityAds() { AdReports::DeregisterAll(_net.Bridge(), _registered); }

void UnityAds::Register(const std::string& tag, MessageHandler handler)
{
    AdReports(_net.Bridge(), _registered).Register(tag, std::move(handler));
}

// gameId is taken by value because a coroutine frame copies values but would keep only a reference
// to the caller's string. The plug-in's members are read before the wait and not after it.
Stage::Task<bool> UnityAds::Initialize(std::string gameId, bool testModeEnabled)
{
    IMessageBridge* bridge = &_net.Bridge();
    const std::string request = BridgeRecords::Write(UnityInitializeRequest{gameId, testModeEnabled});
    auto call = bridge->CallAsync("UnityAdsBridgeInitialize", request);
    const std::string reply = co_await call;
    co_return Utils::ToBool(reply);
}

std::shared_ptr<IBannerAd> UnityAds::CreateBannerAd(const std::string& adId, UnityBannerAdSize size)
{
    // A weak pointer, so that a banner's destroy callback does not keep the plug-in alive; once
    // the plug-in is gone the callback does nothing.
    std::weak_ptr<UnityAds> weak = weak_from_this();
    return _net.CreateBannerAd(adId, static_cast<int>(size), ToString(size), "UnityBannerAd", [weak, adId] {
        if (auto self = weak.lock()) self->DestroyAd(adId);
    });
}

bool UnityAds::DestroyAd(const std::string& adId) { return _net.DestroyAd(adId); }

template <class Ad> std::shared_ptr<IFullScreenAd> UnityAds::CreateFullScreenAd(const std::string& adId)
{
    // An id keeps the ad first made for it, whichever kind is asked for later.
    if (const auto it = _fullScreenAds.find(adId); it != _fullScreenAds.end()) return it->second.wrapper;
    auto ad = std::make_shared<Ad>(_net.Displayer(), weak_from_this(), adId);
    auto wrapper = std::make_shared<GuardedFullScreenAd>(ad);
    // Callers get the guarded wrapper, while reports from the bridge go straight to the inner ad;
    // the entry keeps both.
    _fullScreenAds[adId] = Entry{wrapper, ad};
    return wrapper;
}

std::shared_ptr<IFullScreenAd> UnityAds::CreateInterstitialAd(const std::string& adId)
{
    return CreateFullScreenAd<UnityInterstitialAd>(adId);
}

std::shared_ptr<IFullScreenAd> UnityAds::CreateRewardedAd(const std::string& adId)
{
    return CreateFullScreenAd<UnityRewardedAd>(adId);
}

void UnityAds::ShowRewardedAd(const std::string& adId)
{
    // Flag and id are set before the call, so a report that arrives while the call is still
    // running already finds them.
    _displaying = true;
    _adId = adId;
    _net.Bridge().Call("UnityAdsBridgeShowRewardedAd", adId);
}

// The pointer is borrowed from the map entry and is null for an unknown id, so handlers must test
// it.
UnityFullScreenAd* UnityAds::Find(const std::string& adId) const
{
    const auto it = _fullScreenAds.find(adId);
    return it == _fullScreenAds.end() ? nullptr : it->second.ad.get();
}

} // namespace Kivo::Internal
