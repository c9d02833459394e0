#include "game/World/DayCounter.h"

#include "game/Engine/Manager/ServiceLocator.h"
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
        day = ++data->day;
    }
    if (trackPlay) trackPlay(day);
}

} // namespace World
