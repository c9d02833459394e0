/*
 * Turns the native IronSource side's tagged messages into calls on ad objects, and requests for
 * ads into native calls. The constructor registers one handler per report tag; each looks up the
 * ad held in the matching member and passes the report on. The Create methods fill those members
 * and hand out guarded wrappers, while reports go to the inner ad behind the wrapper. Interstitial
 * and rewarded shows go through the one displayer taken from _net, so their reports end the
 * pending show there. The handlers capture a raw this, so they must be deregistered before the
 * object goes.
 */
#include "kivo/Runtime/Kivo/Internal/IronSource.h"

#include "kivo/Runtime/Kivo/Internal/AdReports.h"
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/DefaultBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedBannerAd.h"
#include "kivo/Runtime/Kivo/Internal/GuardedFullScreenAd.h"
#include "kivo/Runtime/Kivo/Internal/IronSourceInterstitialAd.h"
#include "kivo/Runtime/Kivo/Internal/IronSourceRewardedAd.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

IronSource::IronSource(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _destroyer(std::move(destroyer)),
      _net(bridge, std::move(logger), "iron_source",
           {"IronSource", "IronSourceBridgeGetBannerAdSize", "IronSourceBridgeCreateBannerAd",
            "IronSourceBridgeDestroyAd"})
{
    _net.Logger()->Debug("IronSource: constructor");
    try
    {
        // Reports for an ad the plug-in has not made are dropped before they are read.
        Register("IronSourceBridgeOnInterstitialAdLoaded", [this](const std::string&) {
            if (_interstitialAd) _interstitialAd->OnLoaded();
        });
        Register("IronSourceBridgeOnInterstitialAdFailedToLoad", [this](const std::string& payload) {
            if (!_interstitialAd) return;
            // The code and message read here reach observers through OnLoadResult if a load is
            // pending.
            const auto error = AdReports::ReadFailure("IronSourceBridgeOnInterstitialAdFailedToLoad", payload,
                                                      "taken as a failed load");
            _interstitialAd->OnFailedToLoad(error.code, error.message);
        });
        Register("IronSourceBridgeOnInterstitialAdFailedToShow", [this](const std::string& payload) {
            if (!_interstitialAd) return;
            // The returned error is not used, because OnFailedToShow takes no arguments: whatever
            // code the payload carries, the show ends as Failed.
            AdReports::ReadFailure("IronSourceBridgeOnInterstitialAdFailedToShow", payload, "taken as a failed show");
            _interstitialAd->OnFailedToShow();
        });
        Register("IronSourceBridgeOnInterstitialAdClicked", [this](const std::string&) {
            if (_interstitialAd) _interstitialAd->OnClicked();
        });
        // Unlike the other interstitial reports, a close is not dropped when no ad was made here:
        // it is passed to the shared displayer as Completed.
        Register("IronSourceBridgeOnInterstitialAdClosed", [this](const std::string&) {
            if (_interstitialAd)
                _interstitialAd->OnClosed();
            else
                AdShow::ResolveUnowned(*_net.Displayer(), AdResult::Completed);
        });
        Register("IronSourceBridgeOnRewardedAdLoaded", [this](const std::string&) {
            if (_rewardedAd) _rewardedAd->OnLoaded();
        });
        Register("IronSourceBridgeOnRewardedAdFailedToShow", [this](const std::string& payload) {
            if (!_rewardedAd) return;
            AdReports::ReadFailure("IronSourceBridgeOnRewardedAdFailedToShow", payload, "taken as a failed show");
            _rewardedAd->OnFailedToShow();
        });
        Register("IronSourceBridgeOnRewardedAdClicked", [this](const std::string&) {
            if (_rewardedAd) _rewardedAd->OnClicked();
        });
        Register("IronSourceBridgeOnRewardedAdClosed", [this](const std::string& payload) {
            // Parsed before the ad is looked up because both branches need it: true gives
            // Completed, false gives Canceled, with or without an ad object.
            const bool rewarded = Utils::ToBool(payload);
            if (_rewardedAd)
                _rewardedAd->OnClosed(rewarded);
            else
                AdShow::ResolveUnowned(*_net.Displayer(), rewarded ? AdResult::Completed : AdResult::Canceled);
        });
    }
    catch (...)
    {
        // A constructor that throws never gets its destructor run, so the tags registered so far
        // are removed here; otherwise their handlers would keep a dangling this.
        AdReports::DeregisterAll(_net.Bridge(), _registered);
        throw;
    }
}

IronSource::~IronSource() { AdReports::DeregisterAll(_net.Bridge(), _registered); }

// Hands over _registered together with the tag, the same list that DeregisterAll gets in the
// destructor and in the constructor's catch block.
void IronSource::Register(const std::string& tag, MessageHandler handler)
{
    AdReports(_net.Bridge(), _registered).Register(tag, std::move(handler));
}

// The key is taken by value so that the coroutine frame owns it. After the co_await only the local
// reply is used and no member, so finishing does not depend on the plug-in still existing.
Stage::Task<bool> IronSource::Initialize(std::string appKey)
{
    IMessageBridge* bridge = &_net.Bridge();
    auto call = bridge->CallAsync("IronSourceBridgeInitialize", appKey);
    const std::string reply = co_await call;
    co_return Utils::ToBool(reply);
}

std::shared_ptr<IBannerAd> IronSource::CreateBannerAd(const std::string& adId, IronSourceBannerAdSize size)
{
    _net.Logger()->Debug("IronSource: CreateBannerAd: id = " + adId + " size = " + ToString(size));
    // One banner at a time: asking for "b" while "a" exists returns the banner of "a", and the new
    // size is ignored too.
    if (_bannerAd) return _bannerAd;
    const int code = static_cast<int>(size);
    // A native refusal returns null before any member is set, so a later call tries again from the
    // start.
    if (!Utils::ToBool(_net.Bridge().Call("IronSourceBridgeCreateBannerAd",
                                          BridgeRecords::Write(CreateBannerAdRequest{adId, code}))))
        return nullptr;
    const auto [width, height] = _net.GetBannerAdSize(code);
    // The destroy callback holds the plug-in weakly, so a banner kept by the game does not keep
    // the plug-in alive, and the callback does nothing once it is gone. This needs the plug-in to
    // be owned by a shared_ptr; otherwise the weak pointer is empty from the start.
    std::weak_ptr<IronSource> weak = weak_from_this();
    auto inner = std::make_shared<DefaultBannerAd>(
        "IronSourceBannerAd", _net.Bridge(),
        [weak, adId] {
            if (auto self = weak.lock()) self->DestroyBannerAd(adId);
        },
        _net.Logger(), _net.Network(), adId, glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    // The inner banner is kept besides the wrapper because DestroyBannerAd has to detach it.
    _bannerInner = inner;
    _bannerAd = std::make_shared<GuardedBannerAd>(inner);
    return _bannerAd;
}

bool IronSource::DestroyBannerAd(const std::string& adId)
{
    _net.Logger()->Debug("IronSource: DestroyBannerAd: id = " + adId);
    if (!_bannerAd) return false;
    // When the native side refuses, the banner stays in place and the next CreateBannerAd returns
    // it again.
    if (!Utils::ToBool(_net.Bridge().Call("IronSourceBridgeDestroyAd", adId))) return false;
    // Detached before the references are dropped, since the game may still hold the wrapper and,
    // through it, the inner banner.
    _bannerInner->Detach();
    _bannerInner.reset();
    _bannerAd.reset();
    return true;
}

std::shared_ptr<IFullScreenAd> IronSource::CreateInterstitialAd(const std::string& adId)
{
    _net.Logger()->Debug("IronSource: CreateInterstitialAd: id = " + adId);
    // The first id wins: later calls get the same wrapper whatever id they pass. Creating the ad
    // makes no native call here; it gives the report handlers a target.
    if (_interstitialWrapper) return _interstitialWrapper;
    _interstitialAd = std::make_shared<IronSourceInterstitialAd>(_net.Displayer(), _net.Bridge(), _net.Network(), adId);
    _interstitialWrapper = std::make_shared<GuardedFullScreenAd>(_interstitialAd);
    return _interstitialWrapper;
}

std::shared_ptr<IFullScreenAd> IronSource::CreateRewardedAd(const std::string& adId)
{
    if (_rewardedWrapper) return _rewardedWrapper;
    _rewardedAd = std::make_shared<IronSourceRewardedAd>(_net.Displayer(), _net.Bridge(), _net.Network(), adId);
    _rewardedWrapper = std::make_shared<GuardedFullScreenAd>(_rewardedAd);
    return _rewardedWrapper;
}

} // namespace Kivo::Internal
