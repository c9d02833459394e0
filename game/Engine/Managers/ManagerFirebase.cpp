/*
 * Turns the game's tracking calls into named analytics events with typed parameters and hands them
 * to the phone's analytics service. Each tracking call builds its parameters and passes them to
 * Send, which finds the registered manager and, through it, the service pointer that Initialize
 * stored. An event sent before that pointer is set is dropped, not queued. The player data is a
 * second optional dependency: it supplies the current day and keeps the completed-ad counts.
 */
#include "game/Engine/Managers/ManagerFirebase.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "platform/phone/IAnalytics.h"
#include "platform/stage/core/Log.h"

namespace Engine::Managers
{
using Engine::Manager::ServiceLocator;

namespace
{
Phone::IAnalytics* Service()
{
    // A missing manager and a manager whose service pointer is still null both end as nullptr, so
    // Send needs one check for both cases.
    if (!ServiceLocator::ServiceAvailable<ManagerFirebase>()) return nullptr;
    auto* manager = ServiceLocator::GetService<ManagerFirebase>();
    return manager != nullptr ? manager->Analytics() : nullptr;
}

// Takes the list by value so that it can be moved into the service's call; with no service it is
// simply discarded.
void Send(const std::string& name, std::vector<Phone::AnalyticsParameter> parameters = {})
{
    if (auto* analytics = Service()) analytics->LogEvent(name, std::move(parameters));
}

// Copies the view into a string of its own, so the value does not depend on the caller's buffer.
Phone::AnalyticsParameter Text(const char* name, std::string_view value) { return {name, std::string(value)}; }
Phone::AnalyticsParameter Number(const char* name, std::int64_t value) { return {name, value}; }

::Managers::ManagerData* Data()
{
    return ServiceLocator::ServiceAvailable<::Managers::ManagerData>() ? ServiceLocator::GetService<::Managers::ManagerData>()
                                                                      : nullptr;
}
} // namespace

void ManagerFirebase::Initialize()
{
    // Looked up once and kept. Later events do not search again, so the service has to be
    // registered before this runs.
    if (ServiceLocator::ServiceAvailable<Phone::IAnalytics>()) _analytics = ServiceLocator::GetService<Phone::IAnalytics>();
    if (_analytics == nullptr)
    {
        Stage::Log::Warning("analytics: this device has no analytics service; events are not sent");
        return;
    }
    // Attached without a scheduler: it may run on a worker thread, so it only writes a log line.
    _analytics->CheckAndFixDependenciesAsync().ContinueWith([](const Stage::Task<Phone::DependencyStatus>& done) {
        // A failed check has no status to read, so the fault is handled before Result is called.
        if (done.IsFaulted())
        {
            Stage::LogTaskFailure(done.Exception());
            return;
        }
        const auto status = done.Result();
        if (status != Phone::DependencyStatus::Available)
            Stage::Log::Error("Could not resolve all Firebase dependencies: " + std::string(Phone::ToString(status)));
    });
}

void ManagerFirebase::TrackIAPMoney(iap_result result, const std::string& productID)
{
    // Shares its event name with TrackIAPCoin; sink_type and product_id mark a money purchase,
    // source_type and value a coin one.
    Send("track_iap", {Text("category", ToString(category::popup_shop)), Text("iap_result", ToString(result)),
                       Text("sink_type", ToString(sink_type::sink_money)), Text("product_id", productID)});
}

void ManagerFirebase::TrackIAPCoin(iap_result result, int value)
{
    Send("track_iap", {Text("category", ToString(category::popup_shop)), Text("iap_result", ToString(result)),
                       Text("source_type", ToString(source_type::source_coins)), Number("value", value)});
}

void ManagerFirebase::TrackAd(category category, const std::string& watchResult, ad_format adFormat)
{
    Send("track_watch", {Text("category", ToString(category)), Text("ad_result", watchResult),
                         Text("adFormat", ToString(adFormat))});
}

void ManagerFirebase::TrackConversion(const std::string& conversionName) { Send(conversionName); }

void ManagerFirebase::TrackConversionAd(ad_format adFormat)
{
    // Any format other than interstitial is counted and named as rewarded.
    const bool interstitial = adFormat == ad_format::interstitial;
    TrackConversion(interstitial ? "conversion_complete_interstitial" : "conversion_complete_rewarded");
    auto* data = Data();
    // The general conversion has already gone out here; without player data only the numbered one
    // is skipped.
    if (data == nullptr) return;
    int& count = interstitial ? data->adInterstitialComplete : data->adRewardedComplete;
    // Tested before the increment: counts 0, 1 and 2 send the endings 1, 2 and 3, and at 3 the
    // counter stops for good. It advances even when no analytics service receives the event.
    if (count <= 2)
    {
        ++count;
        TrackConversion(std::string(interstitial ? "conversion_complete_interstitial_times_"
                                                 : "conversion_complete_rewarded_times_") +
                        std::to_string(count));
    }
}

void ManagerFirebase::TrackPlay(category category, level_result levelResult)
{
    const auto* data = Data();
    // The level is the player data's day, or 0 when that data is not registered.
    Send("track_play", {Text("category", ToString(category)), Number("level", data != nullptr ? data->day : 0),
                        Text("level_result", ToString(levelResult))});
}

void ManagerFirebase::TrackSoftCurrencySink(category category, sink_type sinkType, int value)
{
    Send("track_soft_curency",
         {Text("category", ToString(category)), Text("sink_type", ToString(sinkType)), Number("value", value)});
}

void ManagerFirebase::TrackSoftCurrencySource(category category, source_type sourceType, int value)
{
    // The event name is the same as for a sink, and value is passed on unchanged, so source_type
    // instead of sink_type is what tells income from spending.
    Send("track_soft_curency",
         {Text("category", ToString(category)), Text("source_type", ToString(sourceType)), Number("value", value)});
}

void ManagerFirebase::TrackBooster(category category, const std::string& boosterName)
{
    Send("track_booster",
         {Text("category", ToString(category)), Text("booster_name", boosterName), Number("value", 1)});
}

} // namespace Engine::Managers
