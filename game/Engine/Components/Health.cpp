/*
 * Keeps health as accumulated damage: blows add to takenDamage, healing subtracts from it, and
 * both then raise onHealthChanged. The instance made for the player also registers itself as a
 * service in Awake, subscribes to events in Start and undoes both in OnDestroy. Its event handlers
 * refill through GiveHealth, so a revival is reported like other healing.
 */
#include "game/Engine/Components/Health.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Utils/MathUtils.h"

#include <algorithm>

namespace Engine::Components
{
using Manager::ManagerEvent;
using Manager::MyEventID;
using Manager::ServiceLocator;

namespace
{
// Null while no event manager is registered, which lets Start and OnDestroy run without one.
ManagerEvent* Events()
{
    return ServiceLocator::ServiceAvailable<ManagerEvent>() ? ServiceLocator::GetService<ManagerEvent>() : nullptr;
}
} // namespace

void Health::Awake()
{
    takenDamage = 0;
    if (_playerHealth) ServiceLocator::AddService<Health>(this);
}

void Health::Start()
{
    if (!_playerHealth) return;
    if (auto* events = Events())
    {
        events->AddListener(MyEventID::RevivePaid, ManagerEvent::Listener::Member<&Health::OnRevivePaid>(this));
        events->AddListener(MyEventID::ReviveFree, ManagerEvent::Listener::Member<&Health::OnReviveFree>(this));
        events->AddListener(MyEventID::ActiveBoosterHealth, ManagerEvent::Listener::Member<&Health::OnRevive>(this));
        _listening = true;
    }
}

void Health::OnDestroy()
{
    if (!_playerHealth) return;
    if (auto* events = Events(); events && _listening)
    {
        events->RemoveListener(MyEventID::RevivePaid, ManagerEvent::Listener::Member<&Health::OnRevivePaid>(this));
        events->RemoveListener(MyEventID::ReviveFree, ManagerEvent::Listener::Member<&Health::OnReviveFree>(this));
        events->RemoveListener(MyEventID::ActiveBoosterHealth, ManagerEvent::Listener::Member<&Health::OnRevive>(this));
    }
    _listening = false;
    ServiceLocator::RemoveService<Health>(this);
}

void Health::TakeDamage(float damage)
{
    if (Immortal) return;
    takenDamage += damage;
    if (onTakenDamage) onTakenDamage();
    // With maxValue 20 and 18 already taken, a blow of 5 gives 23, which is cut to 20 before the
    // incapacitated callback, so that callback reads a current health of 0. onTakenDamage has run
    // earlier and can still see 23.
    if (takenDamage >= maxValue)
    {
        takenDamage = maxValue;
        if (incapacitatedCallback) incapacitatedCallback();
    }
    onHealthChanged.Invoke();
}

bool Health::GiveHealth(float amount)
{
    if (Utils::Approximately(takenDamage, 0)) return false;
    // Healing beyond the missing amount is lost: 3 taken and 5 given leaves 0, not -2.
    takenDamage = std::max(takenDamage - amount, 0.0f);
    onHealthChanged.Invoke();
    return true;
}

// The difference can be negative, because SetCurrentHealth does not clamp and TakeDamage
// overshoots briefly.
float Health::Value() const { return std::max(GetCurrentHealth(), 0.0f); }

void Health::SetImmortal()
{
    Immortal = true;
    // A second window started inside the first lasts its full length.
    CancelInvoke(ImmortalTimer);
    Invoke(ImmortalTimer, timeOfImmortal, [this] { Immortal = false; });
}

void Health::OnRevivePaid()
{
    // The refill comes first so the callback finds full health. Its result is ignored: the
    // callback runs even if nothing was missing.
    GiveHealth(maxValue);
    if (onReviveCallback) onReviveCallback(false);
}

void Health::OnReviveFree()
{
    GiveHealth(maxValue);
    if (onReviveCallback) onReviveCallback(true);
}

void Health::OnRevive() { GiveHealth(maxValue); }

} // namespace Engine::Components
