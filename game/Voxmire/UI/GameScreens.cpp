#include "game/Voxmire/UI/GameScreens.h"

#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Voxmire/UI/PopupVictory.h"
#include "game/World/DayCounter.h"

namespace Voxmire::UI
{
using namespace Engine::Managers;

void InstallGameScreens()
{
    World::DayCounter::showDaySurvivedPopup = [] { PopupVictory::GetInstance()->Show(nullptr); };
    // The day count has risen: the event reads the new day from the player data.
    World::DayCounter::trackPlay = [](int) { ManagerFirebase::TrackPlay(category::scene_gameplay, level_result::level_start); };
}

} // namespace Voxmire::UI
