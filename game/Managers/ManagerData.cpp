/*
 * Moves the player's persistent state between this manager's fields and the shared stored
 * settings. Initialize runs Load, which fills the fields, with a default for each missing key.
 * Save goes the other way: it takes the time of day from the running world, writes the fields and
 * the player's home point, then flushes. SaveData and SaveHomePosition do not flush themselves, so
 * a caller using them alone has to.
 */
#include "game/Managers/ManagerData.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/GameHooks.h"
#include "game/Managers/PlayerPrefKeys.h"
#include "platform/stage/storage/IStoredSettings.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/StoredSettings.h"

#include <charconv>
#include <sstream>

namespace Managers
{
using Engine::Manager::ServiceLocator;

namespace
{
std::string Describe(const glm::vec3& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}
} // namespace

Stage::IStoredSettings& ManagerData::Settings() const { return Stage::StoredSettings::Shared(); }

void ManagerData::Initialize() { Load(); }

void ManagerData::Load()
{
    LoadData();
    LoadHomePosition();
}

std::uint64_t ManagerData::ParseGlobalId(const std::string& text)
{
    std::uint64_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Parsing stops at the first non-digit and reports overflow, so the whole text must be
    // consumed: "42" gives 42, while "42x", "-1" and a number beyond 64 bits give 0.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

void ManagerData::LoadData()
{
    auto& s = Settings();
    session = s.GetInt(PlayerPrefKeys::Session, 1);
    isRated = s.GetInt(PlayerPrefKeys::Rated, 0) == 1;
    coin = s.GetInt(PlayerPrefKeys::Coin, 1000);
    const std::string id = s.GetString(PlayerPrefKeys::GlobalId, "");
    globalId = id.empty() ? 0 : ParseGlobalId(id);
    day = s.GetInt(PlayerPrefKeys::Day, 0);
    timeOfDay = s.GetFloat(PlayerPrefKeys::Time, 8);
    adInterstitialComplete = s.GetInt(PlayerPrefKeys::AdIntersitital, 0);
    adRewardedComplete = s.GetInt(PlayerPrefKeys::AdRewarded, 0);
    health = s.GetFloat(PlayerPrefKeys::Health, 20);
    hunger = s.GetFloat(PlayerPrefKeys::Hunger, 20);
    dayTransitionDuration = s.GetFloat(PlayerPrefKeys::DayTransitionDuration, 0);
    nightTransitionDuration = s.GetFloat(PlayerPrefKeys::NightTransitionDuration, 0);
}

void ManagerData::LoadHomePosition()
{
    auto& s = Settings();
    homePosition = glm::vec3(s.GetFloat(PlayerPrefKeys::HomeX, 0), s.GetFloat(PlayerPrefKeys::HomeY, 0),
                             s.GetFloat(PlayerPrefKeys::HomeZ, 0));
    Stage::Log::Info("load home position = " + Describe(homePosition));
}

void ManagerData::SaveData()
{
    auto& s = Settings();
    s.SetFloat(PlayerPrefKeys::Health, health);
    s.SetFloat(PlayerPrefKeys::Hunger, hunger);
    s.SetFloat(PlayerPrefKeys::Time, timeOfDay);
    s.SetFloat(PlayerPrefKeys::DayTransitionDuration, dayTransitionDuration);
    s.SetFloat(PlayerPrefKeys::NightTransitionDuration, nightTransitionDuration);
    // Counts saves, not launches: from the default 1, two saves store 3.
    ++session;
    s.SetInt(PlayerPrefKeys::Session, session);
    s.SetInt(PlayerPrefKeys::Coin, coin);
    s.SetInt(PlayerPrefKeys::Rated, isRated ? 1 : 0);
    s.SetInt(PlayerPrefKeys::Day, day);
    s.SetInt(PlayerPrefKeys::AdIntersitital, adInterstitialComplete);
    s.SetInt(PlayerPrefKeys::AdRewarded, adRewardedComplete);
    // Stored as text because a 64-bit id may not fit the int the other counters use; ParseGlobalId
    // reads it back.
    s.SetString(PlayerPrefKeys::GlobalId, std::to_string(globalId));
}

void ManagerData::SaveHomePosition()
{
    // With no player registered there is no home point to read, and the stored one stays as it
    // was.
    if (!ServiceLocator::ServiceAvailable<IPlayerHomeSource>()) return;
    auto* player = ServiceLocator::GetService<IPlayerHomeSource>();
    if (player == nullptr) return;
    const glm::vec3 home = player->CurrentHomePoint();
    auto& s = Settings();
    s.SetFloat(PlayerPrefKeys::HomeX, home.x);
    s.SetFloat(PlayerPrefKeys::HomeY, home.y);
    s.SetFloat(PlayerPrefKeys::HomeZ, home.z);
    Stage::Log::Info("save home position = " + Describe(home));
}

void ManagerData::Save()
{
    // Must come before SaveData, which writes timeOfDay; without a running world the field keeps
    // its last value.
    if (ServiceLocator::ServiceAvailable<IWorldTimeSource>())
        if (auto* world = ServiceLocator::GetService<IWorldTimeSource>()) timeOfDay = world->CurrentTimeOfDay();
    SaveData();
    SaveHomePosition();
    Settings().Flush();
}

void ManagerData::PrepareForNewGame()
{
    // Only the fields change here; the stored values stay until the next save. Coins, session and
    // global id carry over. The day starts at 1, while a missing key loads as 0.
    day = 1;
    timeOfDay = 8;
    health = 20;
    hunger = 20;
    continueGame = false;
}

} // namespace Managers
