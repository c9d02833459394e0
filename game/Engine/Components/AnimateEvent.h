// Turns the "ShootEvent" call placed inside an attack clip into a game
// callback: the frame where a blow lands or an arrow leaves.
#pragma once

#include "platform/stage/animation/AnimationClip.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/core/Delegate.h"

namespace Engine::Components
{

class AnimateEvent : public Stage::Component, public Stage::IAnimationEventReceiver
{
public:
    Stage::Event<void()> shootAction;

    // Invokes shootAction when anything is subscribed.
    void ShootEvent();
    void OnAnimationEvent(const Stage::AnimationEvent& event) override;
};

} // namespace Engine::Components
