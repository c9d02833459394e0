/*
 * Numbers the events and declares their conversion to and from text.
 */
#pragma once

#include <optional>
#include <string_view>

namespace Engine::Manager
{

// The game-wide argument-less events; the number is the event's identity.
enum class MyEventID : int
{
    UpdateCoin = 0,
    UpdateHeath = 1,
    UpdateHungry = 2,
    UpdateInventory = 3,
    AfterSwap = 4,
    ThrowCurrentItem = 5,
    ChangeArmor = 6,
    ReviveFree = 7,
    RevivePaid = 8,
    ActiveBoosterHealth = 9,
    ActiveBoosterStrength = 10,
    ActiveBoosterNightVision = 11,
    ReduceDurability = 12,
    TakenDamage = 13,
};

// One more than the highest number, 13. It sizes the name table and bounds both conversions, so a
// new event must raise it.
constexpr int MyEventIDCount = 14;

std::string_view ToString(MyEventID id);
std::optional<MyEventID> MyEventIDFromName(std::string_view name);

} // namespace Engine::Manager
