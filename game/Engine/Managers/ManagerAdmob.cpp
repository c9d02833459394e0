/*
 * Runs full-screen ads as background coroutines around a paused game, and places the rectangle
 * banner from the measured screen. A request pauses time through PauseForAd and starts
 * RunInterstitial or RunVideoReward, which awaits Show, calls EndAd, and then runs the caller's
 * callback and reports the result. The count _adsUp and the saved _timeScale tie overlapping
 * requests together, so each pause needs exactly one EndAd. Initialize has to come first to set
 * _adsManager; without one, a show answers NotInitialized and the flow still runs to its end.
 */
#include "game/Engine/Managers/ManagerAdmob.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/IConfirmPopup.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Engine/Utils/TaskExtensions.h"
#include "game/Managers/ManagerData.h"
#include "kivo/Runtime/Kivo/DefaultAdsManager.h"
#include "kivo/Runtime/Kivo/Platform.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"
#include "platform/stage/tasks/Task.h"

#include <stdexcept>

namespace Engine::Managers
{
using Engine::Manager::ServiceLocator;

namespace
{
// Zero also stands for no ManagerData being registered, in which case SafeResume goes back to
// normal speed.
int PopupCount()
{
    if (!ServiceLocator::ServiceAvailable<::Managers::ManagerData>()) return 0;
    const auto* data = ServiceLocator::GetService<::Managers::ManagerData>();
    return data != nullptr ? data->popupCount : 0;
}

// Shows the format's ad; a show that fails outright counts as failed, so the game never stays paused.
Stage::Task<Kivo::AdResult> Show(const std::shared_ptr<Kivo::IAdsManager>& ads, bool rewarded)
{
    if (!ads) co_return Kivo::AdResult::NotInitialized;
    auto ad = rewarded ? ads->RewardedAd() : ads->InterstitialAd();
    if (!ad) co_return Kivo::AdResult::NotInitialized;
    try
    {
        auto show = ad->Show();
        const Kivo::AdResult result = co_await show;
        co_return result;
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(std::string("ads: a show failed: ") + e.what());
    }
    co_return Kivo::AdResult::Failed;
}
} // namespace

ManagerAdmob::~ManagerAdmob() = default;

void ManagerAdmob::Initialize()
{
    // Registered before the configuration is read, so the interface can be looked up even when no
    // ads can be shown. The explicit type argument matters: the registry stores a void pointer,
    // and with two base classes the pointer must be converted to the interface first.
    ServiceLocator::AddService<World::IInterstitialAds>(this);
    const auto text = Stage::Resources::LoadText("Data/ad_config_android");
    if (!text)
    {
        Stage::Log::Error("ads: the ads configuration Data/ad_config_android cannot be read; no ads are shown");
        return;
    }
    std::shared_ptr<Kivo::DefaultAdsManager> ads;
    try
    {
        ads = std::make_shared<Kivo::DefaultAdsManager>(*text);
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(std::string("ads: the ads configuration Data/ad_config_android cannot be used (") + e.what() +
                          "); no ads are shown");
        return;
    }
    // Stored before the library check, so the member is set even when the library has not started;
    // only a missing or unusable configuration leaves it null.
    _adsManager = ads;
    if (!Kivo::PluginManager::IsInitialized())
    {
        Stage::Log::Warning("ads: the services library has not started; every show answers not initialised");
        return;
    }
    Utils::TaskExtensions::Forget(ads->Initialize());
}

void ManagerAdmob::ShowRectangleAd()
{
    // Placed anew on each show and before it becomes visible, so the banner uses the current
    // screen size.
    ConfigRectangleAdAd();
    if (_adsManager) _adsManager->RectangleAd()->SetIsVisible(true);
}

void ManagerAdmob::ConfigRectangleAdAd()
{
    if (!_adsManager || !Kivo::PluginManager::IsInitialized()) return;
    try
    {
        const auto [w, h] = Kivo::Platform::GetViewSize();
        const float d = Kivo::Platform::GetDensity();
        auto rect = _adsManager->RectangleAd();
        rect->SetAnchor({0.5f, 0.5f});
        // On a 1080 by 2400 view the centre lands at (270, 1200). With a density of 3 the size
        // below is 900 by 750 pixels.
        rect->SetPosition({static_cast<float>(w) * 0.25f, static_cast<float>(h) * 0.5f});
        rect->SetSize({d * 300.0f, d * 250.0f});
    }
    catch (const std::exception& e)
    {
        Stage::Log::Error(std::string("ads: the screen could not be measured for the rectangle: ") + e.what());
    }
}

glm::vec2 ManagerAdmob::GetRectBannerSize() const
{
    // Used when the density cannot be read, which gives a size of 300 by 250.
    float d = 1.0f;
    if (Kivo::PluginManager::IsInitialized())
    {
        try
        {
            d = Kivo::Platform::GetDensity();
        }
        catch (const std::exception& e)
        {
            Stage::Log::Error(std::string("ads: the screen density could not be read: ") + e.what());
        }
    }
    return {d * 300.0f, d * 250.0f};
}

void ManagerAdmob::HideRectangleAd()
{
    if (_adsManager) _adsManager->RectangleAd()->SetIsVisible(false);
}

ad_result ManagerAdmob::ConvertAdResult(Kivo::AdResult adResult)
{
    switch (adResult)
    {
    case Kivo::AdResult::Failed: return ad_result::ad_error;
    case Kivo::AdResult::Canceled: return ad_result::ad_cancel;
    case Kivo::AdResult::Completed: return ad_result::ad_done;
    case Kivo::AdResult::NotInitialized: return ad_result::ad_not_initialized;
    // A missing configuration and a reached cap are both reported as ad_error, so analytics cannot
    // tell them from a failed show.
    case Kivo::AdResult::NotConfigured: return ad_result::ad_error;
    case Kivo::AdResult::Capped: return ad_result::ad_error;
    case Kivo::AdResult::NoInternet: return ad_result::ad_no_internet;
    case Kivo::AdResult::NotLoaded: return ad_result::ad_not_loaded;
    }
    throw std::out_of_range("adResult");
}

void ManagerAdmob::SafeResume()
{
    auto* host = Stage::Host::Current();
    if (host == nullptr) return;
    // With no popup open the scale becomes 1 whatever was saved. With one open the saved value
    // returns: if the popup had already stopped time at 0, the game stays stopped behind it.
    host->SetTimeScale(PopupCount() == 0 ? 1.0 : static_cast<double>(_timeScale));
}

void ManagerAdmob::PauseForAd()
{
    auto* host = Stage::Host::Current();
    // Counted before the host test, so the EndAd that follows stays balanced even when there was
    // no host to pause.
    ++_adsUp;
    if (host == nullptr) return;
    // A request while another ad is up keeps the time scale saved before the first.
    if (_adsUp == 1) _timeScale = static_cast<float>(host->GetTime().timeScale);
    host->SetTimeScale(0);
}

void ManagerAdmob::EndAd()
{
    if (_adsUp > 0) --_adsUp;
    if (_adsUp == 0) SafeResume();
}

void ManagerAdmob::ShowInterstitial(category category, std::function<void()> callbackAdsClosed)
{
    // Pausing happens here and not in the coroutine, so time has stopped by the time the caller
    // gets control back, however long the ad takes to appear.
    PauseForAd();
    Utils::TaskExtensions::Forget(RunInterstitial(this, _life, category, std::move(callbackAdsClosed)));
}

void ManagerAdmob::ShowVideoReward(category category, std::function<void()> callbackClaimRewards,
                                   std::function<void()> callbackError)
{
    PauseForAd();
    Utils::TaskExtensions::Forget(
        RunVideoReward(this, _life, category, std::move(callbackClaimRewards), std::move(callbackError)));
}

// Static, with its arguments taken by value, so that the coroutine keeps its own copies of the
// callback and of life. After the await, self may be used only once life has been checked.
Stage::Task<void> ManagerAdmob::RunInterstitial(ManagerAdmob* self, std::weak_ptr<int> life, category category,
                                                std::function<void()> callbackAdsClosed)
{
    ManagerFirebase::TrackAd(category, std::string(ToString(ad_result::ad_start)), ad_format::interstitial);
    auto show = Show(self->_adsManager, false);
    const Kivo::AdResult r = co_await show;
    if (life.expired()) co_return; // the game went while the ad was up
    // Ended before the callback, so the callback finds the time scale restored if no other ad is
    // up, and a new request made inside it counts as a fresh one.
    self->EndAd();
    // Runs whatever the result, so a failed or missing ad does not hold up what the caller does
    // next.
    if (callbackAdsClosed) callbackAdsClosed();
    ManagerFirebase::TrackAd(category, std::string(ToString(ConvertAdResult(r))), ad_format::interstitial);
    if (r == Kivo::AdResult::Completed) ManagerFirebase::TrackConversionAd(ad_format::interstitial);
}

// Follows the same order as RunInterstitial, but the result picks the callback: only Completed
// claims the reward. On the other results except Canceled the player is told that there is no ad.
Stage::Task<void> ManagerAdmob::RunVideoReward(ManagerAdmob* self, std::weak_ptr<int> life, category category,
                                               std::function<void()> callbackClaimRewards,
                                               std::function<void()> callbackError)
{
    ManagerFirebase::TrackAd(category, std::string(ToString(ad_result::ad_start)), ad_format::rewarded);
    auto show = Show(self->_adsManager, true);
    const Kivo::AdResult r = co_await show;
    // Nothing after this line runs once the manager is gone: no resume, no reward and no closing
    // report.
    if (life.expired()) co_return;
    self->EndAd();
    if (r == Kivo::AdResult::Canceled)
    {
        // No reward and no message.
    }
    else if (r == Kivo::AdResult::Completed)
    {
        if (callbackClaimRewards) callbackClaimRewards();
        ManagerFirebase::TrackConversionAd(ad_format::rewarded);
    }
    else if (ServiceLocator::ServiceAvailable<IConfirmPopup>() && ServiceLocator::GetService<IConfirmPopup>() != nullptr)
    {
        // Only the OK action is given, so the yes and no buttons are hidden. The error callback
        // waits for that press, and is captured by value because the popup can outlast this
        // coroutine.
        ServiceLocator::GetService<IConfirmPopup>()->Show(
            NoAdText, nullptr, nullptr,
            [callbackError] {
                if (callbackError) callbackError();
            },
            true);
    }
    else
        Stage::Log::Warning(std::string("ads: no confirm popup to tell the player: ") + NoAdText);
    // Reached from each branch above, including a cancelled ad, so the ad_start report gets its
    // matching result.
    ManagerFirebase::TrackAd(category, std::string(ToString(ConvertAdResult(r))), ad_format::rewarded);
}

} // namespace Engine::Managers
