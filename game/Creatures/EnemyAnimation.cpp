/*
 * Turns the velocity changes reported by the Moveable, and direct requests such as a bow or a hit,
 * into states of one animator. Awake wires both ends: the velocity callback leads to SyncMove, and
 * the animator's end behaviours lead to OnEndRun, which passes the news to endRunCallback. Both
 * kinds of request meet in PlayAnimation, where currentAnimation keeps the current state from
 * being restarted.
 */
#include "game/Creatures/EnemyAnimation.h"

#include "game/Creatures/Moveable.h"
#include "game/Engine/Components/EndRun.h"
#include "platform/stage/animation/Animator.h"
#include "platform/stage/core/Time.h"
#include "platform/stage/scene/GameObject.h"

namespace Creatures
{

void EnemyAnimation::Awake()
{
    if (animator == nullptr) animator = GetComponent<Stage::Animator>();
    animatorHelper = Engine::Utils::AnimatorHelper(animator);
    animatorHelper.SetEnabled(true);
    if (animator != nullptr)
        for (auto* end : animator->GetBehaviours<Engine::Components::EndRun>())
            end->Finished.Add(Stage::Delegate<void()>::Member<&EnemyAnimation::OnEndRun>(this));
    if (auto* moveable = GetComponent<Moveable>())
        moveable->OnVelocityChanged([this](const glm::vec3& velocity) { SyncMove(velocity); });
}

void EnemyAnimation::OnEndRun()
{
    if (endRunCallback) endRunCallback();
}

void EnemyAnimation::PlayAnimation(ActionEnemy action)
{
    // A retired creature's machine does not run; what it plays is chosen again once it is back.
    if (animator == nullptr || !animator->IsActiveAndEnabled()) return;
    const auto it = animationNames.find(action);
    if (it == animationNames.end() || !animatorHelper.ClipAvailable(it->second) || action == currentAnimation) return;
    // Recorded only once the checks have passed, so a request dropped while the animator is
    // inactive is not mistaken later for the current state.
    currentAnimation = action;
    animatorHelper.Play(it->second, 0);
}

void EnemyAnimation::SyncMove(const glm::vec3& velocity)
{
    animatorHelper.SetEnabled(true);
    if (velocity != glm::vec3(0.0f))
        PlayMovingAnimation();
    else
        PlayIdleAnimation();
}

void EnemyAnimation::FixedUpdate() { animatorHelper.Update(static_cast<float>(Stage::Time::FixedDeltaTime)); }

} // namespace Creatures
