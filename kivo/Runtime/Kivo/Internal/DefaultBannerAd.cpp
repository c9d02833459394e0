/*
 * Carries a banner's load requests to the native side and turns the reports that come back into a
 * task result and observer events. Load() hands the request to the banner helper through _loader,
 * and the loaded or failed report arriving later on the bridge resolves it. OnLoadResult is sent
 * for a report that answers a running load, while OnLoaded follows every loaded report. The report
 * handlers hold a bare this, so they have to leave the bridge before the ad dies.
 */
#include "kivo/Runtime/Kivo/Internal/DefaultBannerAd.h"

#include "kivo/Runtime/Kivo/Internal/AdReports.h"
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

namespace Kivo::Internal
{

DefaultBannerAd::DefaultBannerAd(std::string prefix, IMessageBridge& bridge, std::function<void()> destroyer,
                                 std::shared_ptr<ILogger> logger, std::string network, std::string adId,
                                 glm::vec2 size)
    : _prefix(std::move(prefix)), _bridge(&bridge), _destroyer(std::move(destroyer)), _logger(std::move(logger)),
      _network(std::move(network)), _adId(std::move(adId)), _messageHelper(_prefix, _adId),
      _helper(bridge, _messageHelper, size)
{
    _logger->Debug("DefaultBannerAd: constructor: prefix = " + _prefix + " id = " + _adId);
    // Runs in the body because RegisterReports() takes its report names from _messageHelper, which
    // must be built first.
    AdReports::RegisterAllOrNone(*_bridge, _registered, [this](AdReports& reports) { RegisterReports(reports); });
}

void DefaultBannerAd::RegisterReports(AdReports& reports)
{
    reports.Register(_messageHelper.OnLoaded(), [this](const std::string&) { OnLoaded(); });
    reports.Register(_messageHelper.OnFailedToLoad(), [this](const std::string& payload) {
        const auto error = AdReports::ReadFailure(_messageHelper.OnFailedToLoad(), payload, "taken as a failed load");
        OnFailedToLoad(error.code, error.message);
    });
    reports.Register(_messageHelper.OnClicked(), [this](const std::string&) { OnClicked(); });
}

// Detach() makes the same call, so after a Detach() this runs again on the same _registered list.
DefaultBannerAd::~DefaultBannerAd() { AdReports::DeregisterAll(*_bridge, _registered); }

void DefaultBannerAd::Detach() { AdReports::DeregisterAll(*_bridge, _registered); }

void DefaultBannerAd::Trace(const char* operation, const std::string* message)
{
    std::string line = std::string("DefaultBannerAd: ") + operation + ": prefix = " + _prefix + " id = " + _adId +
                       " loading = " + (_loader.IsProcessing() ? "True" : "False");
    if (message) line += " message = " + *message;
    _logger->Debug(line);
}

Stage::Task<bool> DefaultBannerAd::Load()
{
    Trace("Load");
    // A capped request ends at once with false and never reaches the native side: after a Load()
    // at 0 s, one at 3 s is refused and one at 6 s goes through.
    if (_loadCapper.IsCapped()) return Stage::Task<bool>::FromResult(false);
    // Closed before the request is sent, so a load that fails uses up the interval too.
    _loadCapper.Cap();
    return _loader.Process([this] { _helper.Load(); }, [](bool) {});
}

void DefaultBannerAd::OnLoaded()
{
    Trace("OnLoaded");
    // A loaded report with no load running skips the result and sends just OnLoaded.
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

void DefaultBannerAd::OnFailedToLoad(int code, const std::string& message)
{
    Trace("OnFailedToLoad", &message);
    // Without a running load there is nothing to answer, so the failure is logged and dropped.
    if (!_loader.IsProcessing()) return;
    _loader.Resolve(false);
    DispatchEvent([&](const AdObserver& o) {
        if (o.OnLoadResult) o.OnLoadResult(AdLoadResult{_network, false, code, message});
    });
}

void DefaultBannerAd::OnClicked()
{
    _logger->Debug("DefaultBannerAd: OnClicked: prefix = " + _prefix + " id = " + _adId);
    DispatchEvent([](const AdObserver& o) {
        if (o.OnClicked) o.OnClicked();
    });
}

} // namespace Kivo::Internal
