/*
 * Keeps a countdown per booster: ActiveBooster raises the event and adds seconds, Update takes off
 * each frame's game time, and IsBoosterActivating tests what is left. Healing is the exception, as
 * it adds no time and is judged by the player's health instead.
 */
#include "game/Engine/Controller/ControllerBooster.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Managers/ManagerData.h"
#include "platform/stage/scene/Host.h"


namespace Engine::Controller
{
using Engine::Manager::MyEventID;
using Engine::Manager::ServiceLocator;

namespace
{
MyEventID EventOf(Engine::Defines::Booster booster)
{
    switch (booster)
    {
    case Engine::Defines::Booster::potion_of_healing: return MyEventID::ActiveBoosterHealth;
    case Engine::Defines::Booster::potion_of_strength: return MyEventID::ActiveBoosterStrength;
    case Engine::Defines::Booster::potion_of_night_vision: return MyEventID::ActiveBoosterNightVision;
    }
    return MyEventID::ActiveBoosterHealth;
}

// The player's health (registered while the player exists) is not full.
bool PlayerHurt()
{
    using Engine::Components::Health;
    if (!ServiceLocator::ServiceAvailable<Health>()) return false;
    const auto* health = ServiceLocator::GetService<Health>();
    return health != nullptr && !health->HealthIsFull();
}
} // namespace

float ControllerBooster::Seconds(Booster booster)
{
    switch (booster)
    {
    case Booster::potion_of_healing: return 0;
    // So large that a float here has steps of 1: taking off a frame of 0.016 rounds back to the
    // same number, and the time does not run down.
    case Booster::potion_of_strength: return 9999999;
    case Booster::potion_of_night_vision: return 180;
    }
    return 0;
}

void ControllerBooster::Awake()
{
    ServiceLocator::AddService<ControllerBooster>(this);
    ServiceLocator::AddService<World::IBoosters>(this);
    if (ServiceLocator::ServiceAvailable<Engine::Manager::ManagerEvent>())
        _mgEvent = ServiceLocator::GetService<Engine::Manager::ManagerEvent>();
    if (ServiceLocator::ServiceAvailable<::Managers::ManagerData>())
        _mgData = ServiceLocator::GetService<::Managers::ManagerData>();
}

void ControllerBooster::OnDestroy()
{
    ServiceLocator::RemoveService<World::IBoosters>(this);
    ServiceLocator::RemoveService<ControllerBooster>(this);
}

void ControllerBooster::Update()
{
    // The frame's game time (real time × the time scale): the timers stand still while the game is paused.
    const float step = static_cast<float>(GetHost().GetTime().deltaTime);
    // The last step may pass zero, for example 0.01 less 0.016 leaves -0.006, so the activity test
    // is for more than 0 and not for equality.
    for (auto& [booster, left] : _boosterActivated)
        if (left > 0) left -= step;
}

void ControllerBooster::ActiveBooster(Booster booster)
{
    if (_mgEvent != nullptr) _mgEvent->DispatcherListener(EventOf(booster));
    // A first activation starts from the map's 0. A second night vision potion after 60 s finds
    // 120 left and makes it 300. As the event goes out first, a listener called during the
    // dispatch does not yet see the added time.
    _boosterActivated[booster] += Seconds(booster);
}

bool ControllerBooster::IsBoosterActivating(Booster booster) const
{
    if (booster == Booster::potion_of_healing) return PlayerHurt();
    const auto it = _boosterActivated.find(booster);
    return it != _boosterActivated.end() && it->second > 0;
}

void ControllerBooster::DeActiveBooster(Booster booster)
{
    // Looking the booster up first avoids creating an entry for one that was never activated.
    if (auto it = _boosterActivated.find(booster); it != _boosterActivated.end()) it->second = 0;
}

} // namespace Engine::Controller
