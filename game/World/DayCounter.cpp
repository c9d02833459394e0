/*
 * Runs the steps of a new morning through hooks that may be unset: without a popup that step is
 * passed over, and without a registered ManagerData no day is counted.
 */
#include "game/World/DayCounter.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/AnalyticsNames.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"

namespace World
{

void DayCounter::CountDay()
{
    using Engine::Manager::ServiceLocator;
    if (showDaySurvivedPopup) showDaySurvivedPopup();
    int day = 0;
    if (ServiceLocator::ServiceAvailable<Managers::ManagerData>())
    {
        auto* data = ServiceLocator::GetService<Managers::ManagerData>();
        // Raised before it is read, so a count of 4 reports 5; without the manager trackPlay is
        // told 0.
        day = ++data->day;
    }
    // The start of the new day goes to analytics ("track_play", level = the new day).
    if (trackPlay)
        trackPlay(day);
    else
        Engine::Managers::ManagerFirebase::TrackPlay(Engine::Defines::category::scene_gameplay,
                                                     Engine::Managers::level_result::level_start);
}

} // namespace World
