// The player's food level. It drops by 2 on a fixed period and by 0.1 with
// every block the player breaks, rises while the player eats, and drives
// health: a full or nearly full level regenerates, an empty one starves, the
// levels between do neither. It lives on the player's entity beside its
// Health and runs on every physics step.
//
// Health-action rule, with L the current level: L full → +1 health every
// 0.5 s; 18 ≤ L below full → +1 every 4 s; 0 < L < 18 → nothing; L ≤ 0 →
// −1 every 4 s (which can run the death path). 18 is an absolute level.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "game/World/ItemName.h"
#include "platform/stage/core/Delegate.h"

namespace Engine::Components
{

class Health;

class Hunger : public EntityComponent
{
public:
    // Full food level, seconds between two regular drops, seconds of eating per item (content).
    float maxValue = 20;
    float timeToTakeHunger = 240;
    float timeEatingGiveHunger = 1.5f;
    // Food missing, 0 to maxValue.
    float takenHungry = 0;
    // Raised after every change made by TakeHunger or GiveHunger.
    Stage::Event<void()> onHungerChanged;
    // The player holds the eat control.
    bool isEating = false;
    // The health action regenerates (true) or starves (false); seconds between two actions (0: none).
    bool isGiveHealth = false;
    float timeToAction = 0;
    float timeProgress = 0;
    float timeEatingProgress = 0;
    float TimeHungerProgress = 0;
    Health* health = nullptr;

    // The revive events: a full refill.
    void OnRevive();
    void TakeHunger(float amount);
    // Nothing when nothing is missing.
    void GiveHunger(float amount);
    // The health-action rule alone.
    void OnChangeHunger();
    // The rule's interval for the current level (also sets isGiveHealth).
    float GetTimeToAction();
    // A voxel or block item destroyed by the player's hit: 0.1, whatever the damage.
    void TakeHungerByHit(float damage);
    void Eating() { isEating = true; }
    void StopEating() { isEating = false; }
    bool HungerIsFullUp() const { return takenHungry <= 0; }
    float GetCurrentHunger() const { return maxValue - takenHungry; }
    float GetMaxHunger() const { return maxValue; }
    // The current level, never below 0.
    float Value() const;
    // Applies a stored level without callback or rule.
    void SetCurrentHunger(float current) { takenHungry = maxValue - current; }
    // Food points of an item (0 for anything that is not a food).
    static float GetSatiety(World::ItemName name);
    // An item of the food table (raw foods included, which give nothing).
    static bool IsFood(World::ItemName name);

    // One physics step of dt seconds: the regular drop, eating, the health action.
    void OnProcess(float dt);
    void DoProgressAction();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool _listening = false;
};

} // namespace Engine::Components
