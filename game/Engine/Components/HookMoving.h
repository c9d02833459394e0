// The fishing hook once cast: it flies until it touches something (neither
// the player nor a creature) and sticks there; in water it bobs on the
// surface and waits 4 to 9 s for a fish. The fish swims to it over 2 s from
// a random side (only when its starting point is in water; otherwise it tries
// again 1 s later), bites (the hook dips), stays 1 or 2 s and leaves; the wait
// starts again. The rod reads FishAtHook when it reels in: only a fish at the
// hook is caught. Flight and waiting run in the physics step; the movements
// are tweens on game time.
#pragma once

#include "game/Engine/Components/EntityComponent.h"
#include "platform/stage/scene/Tween.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace Stage
{
class Rigidbody;
class Transform;
} // namespace Stage

namespace Engine::Components
{

class HookMoving : public EntityComponent
{
public:
    Stage::Rigidbody* rigidBody = nullptr;
    Stage::GameObject* particleBubble = nullptr;
    Stage::Transform* fishContainer = nullptr; // turned to choose the side the fish comes from
    Stage::Transform* fish = nullptr;          // the fish model, a child of the pivot
    bool IsFlying = true;
    bool IsInWater = false;
    bool FishAtHook = false;
    bool WaitingFish = true;
    float timeForWaitingFishing = 0.0f; // drawn from 4..9 s when the hook is made
    float timeFishingProcess = 0.0f;
    Stage::TweenHandle hookAction;
    Stage::TweenHandle hookMoveDown;
    Stage::TweenHandle fishComing;
    Stage::TweenHandle hookFloatUp;
    glm::vec3 stuckPosition{0.0f};

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Stage::Collision& collision) override;
    void OnDestroy() override;

    // Stops every movement of the hook (the rod reels in).
    void StopFishing();
    // Where the cast stands: "flying", "onLand", "waiting", "approach" or "bite".
    std::string_view State() const;

    void Stick();
    void FloatOnWater();
    void SwimFishToHook();
    void FishCatchHook();
    void FishLeaveHook();

private:
    bool InWater(const glm::vec3& point) const;
};

} // namespace Engine::Components
