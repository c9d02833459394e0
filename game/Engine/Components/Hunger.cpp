#include "game/Engine/Components/Hunger.h"

#include "game/Engine/Components/Health.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Utils/MathUtils.h"
#include "game/World/IPlayer.h"
#include "game/World/PlayerInventory.h"
#include "platform/stage/core/Time.h"

#include <algorithm>

namespace Engine::Components
{
using Manager::ManagerEvent;
using Manager::MyEventID;
using Manager::ServiceLocator;

namespace
{
ManagerEvent* Events()
{
    return ServiceLocator::ServiceAvailable<ManagerEvent>() ? ServiceLocator::GetService<ManagerEvent>() : nullptr;
}

// Levels are sums of 2s and 0.1s; a level within this of a threshold counts as on it.
constexpr float LevelTolerance = 1e-4f;
// Above this level (and below full) health regenerates slowly.
constexpr float RegenerationLevel = 18;

// The selected hot-bar slot's item name, or unknown.
World::ItemName SelectedItemName()
{
    if (!ServiceLocator::ServiceAvailable<World::IPlayer>() || !ServiceLocator::ServiceAvailable<Manager::ManagerInventory>())
        return World::ItemName::unknown;
    const auto* hotbar = ServiceLocator::GetService<Manager::ManagerInventory>()->Bag8();
    if (hotbar == nullptr) return World::ItemName::unknown;
    const auto& slot = hotbar->GetInventoryItem(ServiceLocator::GetService<World::IPlayer>()->GetSelectedItemIndex());
    return slot.IsEmpty() ? World::ItemName::unknown : slot.itemName;
}
} // namespace

void Hunger::Awake()
{
    health = GetComponent<Health>();
    takenHungry = 0;
}

void Hunger::Start()
{
    if (auto* events = Events())
    {
        events->AddListener(MyEventID::RevivePaid, ManagerEvent::Listener::Member<&Hunger::OnRevive>(this));
        events->AddListener(MyEventID::ReviveFree, ManagerEvent::Listener::Member<&Hunger::OnRevive>(this));
        _listening = true;
    }
}

void Hunger::OnDestroy()
{
    if (auto* events = Events(); events && _listening)
    {
        events->RemoveListener(MyEventID::RevivePaid, ManagerEvent::Listener::Member<&Hunger::OnRevive>(this));
        events->RemoveListener(MyEventID::ReviveFree, ManagerEvent::Listener::Member<&Hunger::OnRevive>(this));
    }
    _listening = false;
}

void Hunger::FixedUpdate() { OnProcess(static_cast<float>(Stage::Time::FixedDeltaTime)); }

void Hunger::OnRevive() { GiveHunger(maxValue); }

void Hunger::TakeHunger(float amount)
{
    takenHungry = std::min(takenHungry + amount, maxValue);
    onHungerChanged.Invoke();
    OnChangeHunger();
}

void Hunger::GiveHunger(float amount)
{
    if (Utils::Approximately(takenHungry, 0)) return;
    takenHungry = std::max(takenHungry - amount, 0.0f);
    onHungerChanged.Invoke();
    OnChangeHunger();
}

void Hunger::OnChangeHunger() { timeToAction = GetTimeToAction(); }

float Hunger::GetTimeToAction()
{
    const float level = GetCurrentHunger();
    if (takenHungry <= 0)
    {
        isGiveHealth = true;
        return 0.5f;
    }
    if (level >= RegenerationLevel - LevelTolerance)
    {
        isGiveHealth = true;
        return 4;
    }
    isGiveHealth = false;
    return level > LevelTolerance ? 0.0f : 4.0f;
}

void Hunger::TakeHungerByHit(float /*damage*/) { TakeHunger(0.1f); }

float Hunger::Value() const { return std::max(GetCurrentHunger(), 0.0f); }

float Hunger::GetSatiety(World::ItemName name)
{
    using enum World::ItemName;
    switch (name)
    {
    case apple: return 4;
    case cooked_bread: return 6;
    case cooked_cod: return 4;
    case cooked_chicken: return 8;
    case cooked_porkchop: return 10;
    default: return 0; // raw_cod, raw_chicken, raw_porkchop and everything that is not a food
    }
}

bool Hunger::IsFood(World::ItemName name)
{
    using enum World::ItemName;
    switch (name)
    {
    case apple:
    case cooked_bread:
    case raw_cod:
    case cooked_cod:
    case raw_chicken:
    case cooked_chicken:
    case raw_porkchop:
    case cooked_porkchop: return true;
    default: return false;
    }
}

void Hunger::OnProcess(float dt)
{
    TimeHungerProgress += dt;
    if (TimeHungerProgress >= timeToTakeHunger)
    {
        TakeHunger(2);
        TimeHungerProgress = 0;
    }
    if (isEating)
    {
        timeEatingProgress += dt;
        if (timeEatingProgress >= timeEatingGiveHunger)
        {
            timeEatingProgress = 0;
            const World::ItemName food = SelectedItemName();
            if (IsFood(food))
            {
                // The unit is used up even when it gives nothing or hunger is full; eating restarts the drop's period.
                GiveHunger(GetSatiety(food));
                TimeHungerProgress = 0;
                World::PlayerInventory::ConsumeItem();
            }
            else
                // The selection moved off the food while it was being eaten: a tool or a block is never eaten.
                StopEating();
        }
    }
    if (timeToAction > 0)
    {
        timeProgress += dt;
        if (timeProgress >= timeToAction)
        {
            DoProgressAction();
            timeProgress = 0;
        }
    }
}

void Hunger::DoProgressAction()
{
    if (health == nullptr) return;
    // A player at zero health is down: only a revival brings it back, never the food bar point by
    // point (game time runs on while nothing holds it, as when no ad or popup is up).
    if (health->GetCurrentHealth() <= 0) return;
    if (isGiveHealth)
        health->GiveHealth(1);
    else if (health->GetCurrentHealth() >= 1)
        health->TakeDamage(1);
}

} // namespace Engine::Components
