// Counts the days survived. The world clock asks before each advance; each
// time the clock passes 05:00 the day-survived popup is shown, the day count
// rises and the start of the new day is reported to analytics, in that order.
#pragma once

#include <functional>

namespace Managers
{
class ManagerData;
}

namespace World
{

class DayCounter
{
public:
    static constexpr float DayStartHour = 5.0f;

    // True when an advance from clock passes 05:00: clock at or before 5 and clock + advance beyond it.
    static bool PassesDayStart(float clock, float advance);

    // Called by the world clock before it advances; returns true when a day was counted.
    static bool BeforeAdvance(float clock, float advance);
    // The three steps of a counted day (the clock found that it passes 05:00).
    static void CountDay();

    // The popup and the analytics event, reached through the registry by the parts that own them.
    static inline std::function<void()> showDaySurvivedPopup;
    static inline std::function<void(int day)> trackPlay;
};

} // namespace World
