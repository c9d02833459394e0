// A full-screen ad unit of a network, on the message bridge: it asks the
// native side to load and show, and turns the unit's reports into results.
// Load requests are capped to one per 30 s; shows go through the displayer
// shared by every network, so only one full-screen ad is ever on screen.
#pragma once

#include "kivo/Runtime/Kivo/IFullScreenAd.h"
#include "kivo/Runtime/Kivo/ILogger.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/AdShow.h"
#include "kivo/Runtime/Kivo/Internal/AsyncHelper.h"
#include "kivo/Runtime/Kivo/Internal/Capper.h"
#include "kivo/Runtime/Kivo/Internal/ILoadCapped.h"
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Kivo::Internal
{

class AdReports;

class DefaultFullScreenAd : public ObserverManager<AdObserver>, public IFullScreenAd, public ILoadCapped
{
public:
    using ResultParser = std::function<AdResult(const std::string& payload)>;

    DefaultFullScreenAd(std::string prefix, IMessageBridge& bridge, std::shared_ptr<ILogger> logger,
                        std::shared_ptr<AsyncHelper<AdResult>> displayer, std::function<void()> destroyer,
                        ResultParser resultParser, std::string network, std::string adId);
    ~DefaultFullScreenAd() override;
    DefaultFullScreenAd(const DefaultFullScreenAd&) = delete;
    DefaultFullScreenAd& operator=(const DefaultFullScreenAd&) = delete;

    bool IsLoaded() override;
    Stage::Task<bool> Load() override;
    Stage::Task<AdResult> Show() override;
    double LoadCapRemaining() const override { return _loadCapper.Remaining(); }

    // Takes this ad's report handlers off the bridge (its unit was destroyed).
    void Detach();

    void OnLoaded();
    void OnFailedToLoad(int code, const std::string& message);
    void OnFailedToShow(int code, const std::string& message);
    void OnClicked();
    void OnClosed(AdResult result);

private:
    void RegisterReports(AdReports& reports);
    void Trace(const char* operation, bool state, const char* stateName, const std::string* message = nullptr);
    void ResolveShow(AdResult result, const char* report);

    std::string _prefix;
    IMessageBridge* _bridge;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<AsyncHelper<AdResult>> _displayer;
    std::function<void()> _destroyer;
    ResultParser _resultParser;
    std::string _network;
    std::string _adId;
    MessageHelper _messageHelper;
    Capper _loadCapper{30.0f};
    AsyncHelper<bool> _loader;
    AdShow _show;
    std::vector<std::string> _registered;
};

} // namespace Kivo::Internal
