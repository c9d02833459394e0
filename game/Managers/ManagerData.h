// The player's persistent state (coins, day, time of day, health, hunger,
// home, the global id counter, ad counters, light-transition progress) and a
// few run-time flags, loaded from and saved to the stored settings.
#pragma once

#include "game/Engine/Manager/IManager.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

namespace Stage
{
class IStoredSettings;
}

namespace Managers
{

class ManagerData : public Engine::Manager::IManager
{
public:
    // Run-time flags.
    bool playing = false;
    bool continueGame = false;
    int popupCount = 0;
    int popupShowAd = 0;

    // Stored state.
    bool isRated = false;
    int session = 1;
    int coin = 1000;
    int day = 0;
    float timeOfDay = 8;
    float health = 20;
    float hunger = 20;
    std::uint64_t globalId = 0;
    int adInterstitialComplete = 0;
    int adRewardedComplete = 0;
    glm::vec3 homePosition{0.0f};
    float dayTransitionDuration = 0;
    float nightTransitionDuration = 0;

    void Initialize() override;
    void Load();
    void LoadData();
    void LoadHomePosition();
    void SaveData();
    void SaveHomePosition();
    void Save();
    void PrepareForNewGame();

    // Parses a stored global id; 0 for empty or non-numeric text.
    static std::uint64_t ParseGlobalId(const std::string& text);

private:
    Stage::IStoredSettings& Settings() const;
};

} // namespace Managers
