// A banner ad unit of a network, on the message bridge. Load requests are
// capped to one per 5 s; placement goes through its BannerAdHelper.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/ILogger.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/AsyncHelper.h"
#include "kivo/Runtime/Kivo/Internal/BannerAdHelper.h"
#include "kivo/Runtime/Kivo/Internal/Capper.h"
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"
#include "kivo/Runtime/Kivo/ObserverManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kivo::Internal
{

class AdReports;

// Copying is deleted because the handlers on the bridge point at this very object; a copy would
// have none of its own.
class DefaultBannerAd : public ObserverManager<AdObserver>, public IBannerAd
{
public:
    DefaultBannerAd(std::string prefix, IMessageBridge& bridge, std::function<void()> destroyer,
                    std::shared_ptr<ILogger> logger, std::string network, std::string adId, glm::vec2 size);
    ~DefaultBannerAd() override;
    DefaultBannerAd(const DefaultBannerAd&) = delete;
    DefaultBannerAd& operator=(const DefaultBannerAd&) = delete;

    bool IsLoaded() override { return _helper.IsLoaded(); }
    Stage::Task<bool> Load() override;
    void SetIsVisible(bool value) override { _helper.SetIsVisible(value); }
    void SetAnchor(glm::vec2 value) override { _helper.SetAnchor(value); }
    void SetPosition(glm::vec2 value) override { _helper.SetPosition(value); }
    void SetSize(glm::vec2 value) override { _helper.SetSize(value); }

    const BannerAdHelper& Helper() const { return _helper; }

    // Takes this ad's report handlers off the bridge (its unit was destroyed).
    void Detach();

    // These three are the targets of the handlers set up in RegisterReports(), which reads a
    // failure's payload into code and message first.
    void OnLoaded();
    void OnFailedToLoad(int code, const std::string& message);
    void OnClicked();

private:
    void RegisterReports(AdReports& reports);
    void Trace(const char* operation, const std::string* message = nullptr);

    std::string _prefix;
    // Not owned. The destructor still uses it, so the bridge must outlive the ad.
    IMessageBridge* _bridge;
    std::function<void()> _destroyer;
    std::shared_ptr<ILogger> _logger;
    std::string _network;
    std::string _adId;
    // Built from _prefix and _adId, and itself passed to _helper. Members are initialized in
    // declaration order, so these must keep their places.
    MessageHelper _messageHelper;
    BannerAdHelper _helper;
    // In seconds. A refused Load() does not call Cap(), so repeated calls do not push the opening
    // further away.
    Capper _loadCapper{5.0f};
    // Holds the running load between Load() and the report that resolves it.
    AsyncHelper<bool> _loader;
    std::vector<std::string> _registered;
};

} // namespace Kivo::Internal
