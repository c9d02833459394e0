/*
 * Passes an animation event on to the subscribers of shootAction when its function name is exactly
 * ShootEvent.
 */
#include "game/Engine/Components/AnimateEvent.h"

namespace Engine::Components
{

void AnimateEvent::ShootEvent()
{
    if (!shootAction.Empty()) shootAction.Invoke();
}

void AnimateEvent::OnAnimationEvent(const Stage::AnimationEvent& event)
{
    if (event.functionName == "ShootEvent") ShootEvent();
}

} // namespace Engine::Components
