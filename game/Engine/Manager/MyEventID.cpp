/*
 * Translates events to and from their names through one table indexed by the event's number.
 */
#include "game/Engine/Manager/MyEventID.h"

#include <array>

namespace Engine::Manager
{
namespace
{
// Must follow the enum's numbering. A name too few would still compile and leave an empty last
// entry.
constexpr std::array<std::string_view, MyEventIDCount> Names{
    "UpdateCoin",          "UpdateHeath",           "UpdateHungry", "UpdateInventory",         "AfterSwap",
    "ThrowCurrentItem",    "ChangeArmor",           "ReviveFree",   "RevivePaid",              "ActiveBoosterHealth",
    "ActiveBoosterStrength", "ActiveBoosterNightVision", "ReduceDurability", "TakenDamage"};
}

std::string_view ToString(MyEventID id)
{
    const int i = static_cast<int>(id);
    // A number outside 0 to 13 gives "unknown", which MyEventIDFromName does not map back.
    return i >= 0 && i < MyEventIDCount ? Names[static_cast<std::size_t>(i)] : std::string_view("unknown");
}

std::optional<MyEventID> MyEventIDFromName(std::string_view name)
{
    for (int i = 0; i < MyEventIDCount; ++i)
        if (Names[static_cast<std::size_t>(i)] == name) return static_cast<MyEventID>(i);
    return std::nullopt;
}

} // namespace Engine::Manager
