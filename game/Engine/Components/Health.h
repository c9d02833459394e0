// The health of every living thing, the player and each creature: damage
// taken against a maximum, reported through callbacks, incapacitation when the
// damage reaches the maximum, a full refill on revival, and a short window of
// invulnerability on the game clock. Armour is not part of it: the player's
// hit path lets the worn armour absorb first and passes on the rest.
//
// The player's health (made with playerHealth) is also a registered service
// while it exists and listens to the revive and healing-potion events.
// Creature health does neither.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "platform/stage/core/Delegate.h"

#include <functional>

namespace Engine::Components
{

class Health : public EntityComponent
{
public:
    // The name of the delayed call that ends the invulnerability window.
    static constexpr const char* ImmortalTimer = "Health.EndImmortal";

    explicit Health(bool playerHealth = false) : _playerHealth(playerHealth) {}

    // Full health (content of the entity's template).
    float maxValue = 20;
    // While true, damage is ignored.
    bool Immortal = false;
    // Seconds of invulnerability after SetImmortal.
    float timeOfImmortal = 3;
    // Damage taken so far, 0 to maxValue.
    float takenDamage = 0;

    // Called when the damage reaches the maximum (again on every further blow).
    std::function<void()> incapacitatedCallback;
    // Called after a revive event: true for the free revival, false for a paid one.
    std::function<void(bool)> onReviveCallback;
    // Called on every accepted blow, before the death check.
    std::function<void()> onTakenDamage;
    // Raised after every accepted change of takenDamage.
    Stage::Event<void()> onHealthChanged;

    bool IsPlayerHealth() const { return _playerHealth; }

    void TakeDamage(float damage);
    // Heals; false (and nothing raised) when nothing was missing.
    bool GiveHealth(float amount);
    bool HealthIsFull() const { return takenDamage <= 0; }
    float GetCurrentHealth() const { return maxValue - takenDamage; }
    float GetMaxHealth() const { return maxValue; }
    // The current health, never below 0.
    float Value() const;
    // Applies a stored health without callbacks.
    void SetCurrentHealth(float current) { takenDamage = maxValue - current; }
    // Invulnerable now, and again vulnerable timeOfImmortal seconds of game time later.
    void SetImmortal();
    void SetOnIncapacitated(std::function<void()> callback) { incapacitatedCallback = std::move(callback); }
    void SetOnRevived(std::function<void(bool)> callback) { onReviveCallback = std::move(callback); }

    // The revive events: a full refill, then the revive callback (paid: false, free: true).
    void OnRevivePaid();
    void OnReviveFree();
    // The healing potion: a full refill.
    void OnRevive();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _playerHealth;
    bool _listening = false;
};

} // namespace Engine::Components
