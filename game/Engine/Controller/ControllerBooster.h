// The potion boosters of the game scene: how long each one still runs, the
// event each activation raises, and whether one is active. Healing acts once,
// at activation (the player's health hears the event); strength runs until the
// player dies; night vision runs 180 s of game time per potion and stacks.
// The times run on game time, so they stand still while a popup pauses the
// game. A scene service: it registers itself while it exists (also as the
// player's IBoosters).
#pragma once

#include "game/Engine/Defines/Booster.h"
#include "game/World/PlayerServices.h"
#include "platform/stage/scene/Component.h"

#include <map>

namespace Engine::Manager
{
class ManagerEvent;
}

namespace Managers
{
class ManagerData;
}

namespace Engine::Controller
{

class ControllerBooster : public Stage::Component, public World::IBoosters
{
public:
    using Booster = Engine::Defines::Booster;

    // The seconds an activation adds.
    static float Seconds(Booster booster);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Raises the booster's event, then adds its seconds.
    void ActiveBooster(Booster booster);
    // Healing: while the player's health is not full. Others: while time is left.
    bool IsBoosterActivating(Booster booster) const override;
    // The time left becomes 0 (the player's death ends strength).
    void DeActiveBooster(Booster booster) override;

    // Seconds left; none for a booster never activated.
    const std::map<Booster, float>& Activated() const { return _boosterActivated; }

private:
    Engine::Manager::ManagerEvent* _mgEvent = nullptr;
    ::Managers::ManagerData* _mgData = nullptr;
    std::map<Booster, float> _boosterActivated;
};

} // namespace Engine::Controller
