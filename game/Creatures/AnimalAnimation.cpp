/*
 * Turns velocity changes into animation states. Awake subscribes SyncMove to the Moveable;
 * SyncMove picks an action, and PlayAnimation is the one gate through which it reaches the
 * animator helper, which FixedUpdate advances.
 */
#include "game/Creatures/AnimalAnimation.h"

#include "game/Creatures/Moveable.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/core/Time.h"
#include "platform/stage/scene/GameObject.h"

namespace Creatures
{

void AnimalAnimation::Awake()
{
    if (animator == nullptr) animator = GetComponent<Stage::Animator>();
    animatorHelper = Engine::Utils::AnimatorHelper(animator);
    animatorHelper.SetEnabled(true);
    if (auto* moveable = GetComponent<Moveable>())
        moveable->OnVelocityChanged([this](const glm::vec3& velocity) { SyncMove(velocity); });
}

void AnimalAnimation::PlayAnimation(ActionAnimal action)
{
    // A retired creature's machine does not run; what it plays is chosen again once it is back.
    if (animator == nullptr || !animator->IsActiveAndEnabled()) return;
    const auto it = animationNames.find(action);
    // An action that is already current returns here, so repeated requests do not restart its
    // clip.
    if (it == animationNames.end() || !animatorHelper.ClipAvailable(it->second) || action == currentAnimation) return;
    currentAnimation = action;
    animatorHelper.Play(it->second, 0);
}

void AnimalAnimation::PlayFlyingAnmation()
{
    // The clip is tested here because PlayAnimation silently ignores a missing one, which would
    // leave the former state playing.
    const auto run = animationNames.find(ActionAnimal::Run);
    if (run != animationNames.end() && animatorHelper.ClipAvailable(run->second))
        PlayAnimation(ActionAnimal::Run);
    else
        PlayMovingAnimation();
}

void AnimalAnimation::SyncMove(const glm::vec3& velocity)
{
    animatorHelper.SetEnabled(true);
    // The fish test comes before the vertical one, so a fish going up or down still swims.
    if (velocity == glm::vec3(0.0f))
        PlayIdleAnimation();
    else if (isFish)
        PlaySwimmingAnimation();
    else if (velocity.y != 0.0f)
        PlayFlyingAnmation();
    else
        PlayMovingAnimation();
}

void AnimalAnimation::FixedUpdate() { animatorHelper.Update(static_cast<float>(Stage::Time::FixedDeltaTime)); }

} // namespace Creatures
