// The game's advertisements through the services library's ads manager: the
// rectangle banner placed a quarter of the screen from the left, halfway up,
// and the interstitial and rewarded flows. A full-screen ad pauses the game
// (time scale 0) from the request until it has ended; SafeResume then gives
// back 1, or the time scale saved at the request while a popup is still open.
// When a second full-screen request comes while one is still up (a double
// tap), the time scale saved is the one before the first, and the game
// resumes only when the last of them has ended: never under an ad.
// Every flow reports to analytics on the way. The shows run in the
// background; the caller returns at once. It is also the player's
// IInterstitialAds (the death interstitial). Main thread only.
#pragma once

#include "game/Engine/Manager/IManager.h"
#include "game/Engine/Managers/AnalyticsNames.h"
#include "game/World/PlayerServices.h"
#include "kivo/Runtime/Kivo/AdResult.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

namespace Kivo
{
class IAdsManager;
}

namespace Stage
{
class Host;
template <class T> class Task;
} // namespace Stage

namespace Engine::Managers
{

class ManagerAdmob : public Engine::Manager::IManager, public World::IInterstitialAds
{
public:
    static constexpr const char* NoAdText = "There is no ad available, please try again later.";

    // A full-screen ad pauses host's game time (the registry hands the host it was started on).
    explicit ManagerAdmob(Stage::Host& host) : _host(host) {}
    ~ManagerAdmob() override;

    // The library's ads manager; other classes read it (the popups ask whether the rectangle is loaded).
    std::shared_ptr<Kivo::IAdsManager> _adsManager;
    // The engine time scale saved when a full-screen ad starts.
    float _timeScale = 1;

    // Reads "Data/ad_config_android", builds the ads manager and starts it without waiting.
    void Initialize() override;

    void ShowRectangleAd();
    void ConfigRectangleAdAd();
    glm::vec2 GetRectBannerSize() const;
    void HideRectangleAd();

    void ShowInterstitial(category category, std::function<void()> callbackAdsClosed) override;
    void ShowVideoReward(category category, std::function<void()> callbackClaimRewards,
                         std::function<void()> callbackError);

    // Throws std::out_of_range naming "adResult" for a value outside the table.
    static ad_result ConvertAdResult(Kivo::AdResult adResult);
    void SafeResume();
    // Whether an interstitial or a rewarded video asked for has not ended yet.
    bool FullScreenAdUp() const { return _adsUp > 0; }

private:
    void PauseForAd();
    // A full-screen flow has ended: the game resumes when it was the last one up.
    void EndAd();
    static Stage::Task<void> RunInterstitial(ManagerAdmob* self, std::weak_ptr<int> life, category category,
                                             std::function<void()> callbackAdsClosed);
    static Stage::Task<void> RunVideoReward(ManagerAdmob* self, std::weak_ptr<int> life, category category,
                                            std::function<void()> callbackClaimRewards,
                                            std::function<void()> callbackError);
    Stage::Host& _host;
    // A flow still awaiting its ad when the manager goes finds out through it.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    int _adsUp = 0;
};

} // namespace Engine::Managers
