// Counts the days survived. The world clock finds, before each advance, whether
// it passes 05:00 and then calls CountDay: the day-survived popup is shown, the
// day count rises and the start of the new day is reported to analytics, in
// that order.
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
    // The three steps of a counted day (the world clock's morning notice).
    static void CountDay();

    // The popup, reached through the registry by the part that owns it; the analytics event goes
    // to the analytics manager unless a test puts its own in.
    static inline std::function<void()> showDaySurvivedPopup;
    static inline std::function<void(int day)> trackPlay;
};

} // namespace World
