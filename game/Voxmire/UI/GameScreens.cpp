#include "game/Voxmire/UI/GameScreens.h"

#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupVictory.h"
#include "game/World/DayCounter.h"

namespace Voxmire::UI
{
using namespace Engine::Managers;

namespace
{
// The services' message box: the game's confirm popup, built when first needed. It holds nothing.
class ConfirmByPopup final : public IConfirmPopup
{
public:
    void Show(const std::string& content, std::function<void()> cbYes, std::function<void()> cbNo,
              std::function<void()> cbOk, bool showAd) override
    {
        PopupConfirm::GetInstance()->Show(content, std::move(cbYes), std::move(cbNo), std::move(cbOk), showAd);
    }
};
} // namespace

void InstallGameScreens()
{
    static ConfirmByPopup confirm;
    Engine::Manager::ServiceLocator::AddService<IConfirmPopup>(&confirm);
    World::DayCounter::showDaySurvivedPopup = [] { PopupVictory::GetInstance()->Show(nullptr); };
    // The day count has risen: the event reads the new day from the player data.
    World::DayCounter::trackPlay = [](int) { ManagerFirebase::TrackPlay(category::scene_gameplay, level_result::level_start); };
}

} // namespace Voxmire::UI
