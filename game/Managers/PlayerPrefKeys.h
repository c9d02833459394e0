/*
 * Names the stored settings through which ManagerData loads and saves the player's state.
 * SavePoints lists the same keys to copy them under its prefix, so a key added here must join that
 * list to go back with a save point.
 */
#pragma once

namespace Managers
{

// Stored-settings keys of the player data; the strings are shared by old saves.
struct PlayerPrefKeys
{
    static constexpr const char* Session = "Session";
    static constexpr const char* Rated = "Rated";
    static constexpr const char* Coin = "Coin";
    static constexpr const char* GlobalId = "GlobalId";
    static constexpr const char* Day = "Day";
    static constexpr const char* Time = "Time";
    // The string, not the member's spelling, is what the stored settings hold.
    static constexpr const char* AdIntersitital = "AdInterstitial";
    static constexpr const char* AdRewarded = "AdRewarded";
    static constexpr const char* Health = "Health";
    static constexpr const char* Hunger = "Hunger";
    static constexpr const char* DayTransitionDuration = "DayTransitionDuration";
    static constexpr const char* NightTransitionDuration = "NightTransitionDuration";
    static constexpr const char* HomeX = "homeX";
    static constexpr const char* HomeY = "homeY";
    static constexpr const char* HomeZ = "homeZ";
};

} // namespace Managers
