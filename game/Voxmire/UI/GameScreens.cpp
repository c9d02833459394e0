#include "game/Voxmire/UI/GameScreens.h"

#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupVictory.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/core/Log.h"
#include "game/World/DayCounter.h"

namespace Voxmire::UI
{
using namespace Engine::Managers;

namespace
{
// The popups by class name, as the player opens them. It holds nothing: the popups are the registry's.
class PopupsByName final : public World::IPopups
{
public:
    bool ShowPopup(std::string_view className, std::string_view argument, std::function<void()> callbackHide) override
    {
        const PopupKind* kind = FindPopupKind(className);
        if (kind == nullptr) return false;
        try
        {
            kind->open(std::string(argument));
        }
        catch (const BadPopupArgument& e)
        {
            Stage::Log::Error(std::string("the popup ") + std::string(className) + " was not opened: " + e.what());
            return false;
        }
        PopupCommon* popup = kind->registered();
        if (popup == nullptr) return false;
        // The hide callback through the base's Show, which only remembers it for a popup already up.
        if (callbackHide) popup->PopupCommon::Show(std::move(callbackHide));
        return true;
    }
};
} // namespace

void InstallGameScreens()
{
    static PopupsByName popups;
    Engine::Manager::ServiceLocator::AddService<World::IPopups>(&popups);
    World::DayCounter::showDaySurvivedPopup = [] { PopupVictory::GetInstance()->Show(nullptr); };
    // The day count has risen: the event reads the new day from the player data.
    World::DayCounter::trackPlay = [](int) { ManagerFirebase::TrackPlay(category::scene_gameplay, level_result::level_start); };
}

} // namespace Voxmire::UI
