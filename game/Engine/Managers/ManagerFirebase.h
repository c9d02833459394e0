// The game's analytics: every event goes to the phone's analytics service
// (Firebase Analytics) with its parameters in a fixed order, enumeration
// values sent as their names. The tracking operations are static, as the
// screens call them from anywhere; they reach the service through the
// registered manager, and do nothing while there is none. The completed-ad
// conversions are counted for the first three shows of each kind in the
// player data.
#pragma once

#include "game/Engine/Manager/IManager.h"
#include "game/Engine/Managers/AnalyticsNames.h"

#include <string>

namespace Phone
{
class IAnalytics;
}

namespace Engine::Managers
{

class ManagerFirebase : public Engine::Manager::IManager
{
public:
    // Asks the analytics service to check its dependencies; a problem is only logged.
    void Initialize() override;

    static void TrackIAPMoney(iap_result result, const std::string& productID);
    static void TrackIAPCoin(iap_result result, int value);
    static void TrackAd(category category, const std::string& watchResult, ad_format adFormat);
    static void TrackConversion(const std::string& conversionName);
    static void TrackConversionAd(ad_format adFormat);
    static void TrackPlay(category category, level_result levelResult);
    static void TrackSoftCurrencySink(category category, sink_type sinkType, int value);
    static void TrackSoftCurrencySource(category category, source_type sourceType, int value);
    static void TrackBooster(category category, const std::string& boosterName);

    Phone::IAnalytics* Analytics() const { return _analytics; }

private:
    Phone::IAnalytics* _analytics = nullptr;
};

} // namespace Engine::Managers
