/*
 * Drives one full-screen ad unit over the bridge: requests go out as calls, and their outcomes
 * come back later as reports. A load is tracked by this ad's own _loader, a show by _show on top
 * of the displayer handed in. Loaded and failed-to-load reports resolve the loader, while close
 * and failed-to-show reports meet in ResolveShow(). The handlers capture a bare this, so the
 * destructor takes them off the bridge.
 */
#include "kivo/Runtime/Kivo/Internal/DefaultFullScreenAd.h"

#include "kivo/Runtime/Kivo/Internal/AdReports.h"
#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

// _show is built from the member _displayer, since the parameter of that name has been moved from
// by then; _displayer must therefore stay declared before _show.
DefaultFullScreenAd::DefaultFullScreenAd(std::string prefix, IMessageBridge& bridge, std::shared_ptr<ILogger> logger,
                                         std::shared_ptr<AsyncHelper<AdResult>> displayer,
                                         std::function<void()> destroyer, ResultParser resultParser,
                                         std::string network, std::string adId)
    : _prefix(std::move(prefix)), _bridge(&bridge), _logger(std::move(logger)), _displayer(std::move(displayer)),
      _destroyer(std::move(destroyer)), _resultParser(std::move(resultParser)), _network(std::move(network)),
      _adId(std::move(adId)), _messageHelper(_prefix, _adId), _show(_displayer)
{
    _logger->Debug("DefaultFullScreenAd: constructor: prefix = " + _prefix + " id = " + _adId);
    AdReports::RegisterAllOrNone(*_bridge, _registered, [this](AdReports& reports) { RegisterReports(reports); });
}

void DefaultFullScreenAd::RegisterReports(AdReports& reports)
{
    reports.Register(_messageHelper.OnLoaded(), [this](const std::string&) { OnLoaded(); });
    reports.Register(_messageHelper.OnFailedToLoad(), [this](const std::string& payload) {
        const auto error = AdReports::ReadFailure(_messageHelper.OnFailedToLoad(), payload, "taken as a failed load");
        OnFailedToLoad(error.code, error.message);
    });
    reports.Register(_messageHelper.OnFailedToShow(), [this](const std::string& payload) {
        const auto error = AdReports::ReadFailure(_messageHelper.OnFailedToShow(), payload, "taken as a failed show");
        OnFailedToShow(error.code, error.message);
    });
    reports.Register(_messageHelper.OnClicked(), [this](const std::string&) { OnClicked(); });
    // The parser given at construction turns the close payload into the AdResult, so each ad
    // format decides for itself what a close means.
    reports.Register(_messageHelper.OnClosed(),
                     [this](const std::string& payload) { OnClosed(_resultParser(payload)); });
}

DefaultFullScreenAd::~DefaultFullScreenAd() { AdReports::DeregisterAll(*_bridge, _registered); }

void DefaultFullScreenAd::Detach() { AdReports::DeregisterAll(*_bridge, _registered); }

// Serves both load and show lines: the caller names the state it passes, so a true state named
// "displaying" is logged as "displaying = True". A null message leaves that part out.
void DefaultFullScreenAd::Trace(const char* operation, bool state, const char* stateName, const std::string* message)
{
    std::string line = std::string("DefaultFullScreenAd: ") + operation + ": prefix = " + _prefix + " id = " + _adId +
                       " " + stateName + " = " + (state ? "True" : "False");
    if (message) line += " message = " + *message;
    _logger->Debug(line);
}

// Asks the native side on each call; no flag is kept here, so the answer does not depend on the
// reports seen so far.
bool DefaultFullScreenAd::IsLoaded() { return Utils::ToBool(_bridge->Call(_messageHelper.IsLoaded(), "")); }

Stage::Task<bool> DefaultFullScreenAd::Load()
{
    Trace("Load", _loader.IsProcessing(), "loading");
    // False here means "not asked", not "failed": after a Load() at 0 s, one at 20 s returns false
    // without a bridge call. LoadCapRemaining() tells a caller how long to wait.
    if (_loadCapper.IsCapped()) return Stage::Task<bool>::FromResult(false);
    // The interval counts from the request and not from its outcome, so a quick failure does not
    // allow an earlier second try.
    _loadCapper.Cap();
    return _loader.Process([this] { _bridge->Call(_messageHelper.Load(), ""); }, [](bool) {});
}

Stage::Task<AdResult> DefaultFullScreenAd::Show()
{
    // The displayer is shared, so this can be true because of another ad's show.
    Trace("Show", _displayer->IsProcessing(), "displaying");
    return _show.Start([this] { _bridge->Call(_messageHelper.Show(), ""); });
}

void DefaultFullScreenAd::OnLoaded()
{
    Trace("OnLoaded", _loader.IsProcessing(), "loading");
    // OnLoadResult answers a request made through Load(); a report that comes with none running
    // still reaches observers as OnLoaded.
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

void DefaultFullScreenAd::OnFailedToLoad(int code, const std::string& message)
{
    Trace("OnFailedToLoad", _loader.IsProcessing(), "loading", &message);
    if (!_loader.IsProcessing()) return;
    _loader.Resolve(false);
    DispatchEvent([&](const AdObserver& o) {
        if (o.OnLoadResult) o.OnLoadResult(AdLoadResult{_network, false, code, message});
    });
}

// The code is not passed on and the message goes to the log alone; whoever awaits the show sees
// just AdResult::Failed.
void DefaultFullScreenAd::OnFailedToShow(int /*code*/, const std::string& message)
{
    Trace("OnFailedToShow", _displayer->IsProcessing(), "displaying", &message);
    ResolveShow(AdResult::Failed, "show failure");
}

void DefaultFullScreenAd::OnClicked()
{
    // The show is told of the click before the observers are.
    _show.Clicked();
    _logger->Debug("DefaultFullScreenAd: OnClicked: prefix = " + _prefix + " id = " + _adId);
    DispatchEvent([](const AdObserver& o) {
        if (o.OnClicked) o.OnClicked();
    });
}

void DefaultFullScreenAd::OnClosed(AdResult result)
{
    Trace("OnClosed", _displayer->IsProcessing(), "displaying");
    ResolveShow(result, "close");
}

void DefaultFullScreenAd::ResolveShow(AdResult result, const char* report)
{
    // With no show of this ad in progress the report is dropped silently, and Resolve() is not
    // even called. The log line is for a show still in progress that has already taken its result,
    // such as a close arriving after a show failure.
    if (_show.IsProcessing() && !_show.Resolve(result))
        _logger->Debug(std::string("DefaultFullScreenAd: ignored a ") + report +
                       " for a show that already ended: prefix = " + _prefix + " id = " + _adId);
}

} // namespace Kivo::Internal
