// A marker on an animation state that reports the end of each run of it:
// Finished is invoked exactly once per run, when the state reaches its end
// (normalised time 1, so a looping state reports at the end of its first
// loop) or, if that comes first, when the state is left.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/stage/animation/StateMachineBehaviour.h"

namespace Engine::Components
{

class EndRun : public Stage::StateMachineBehaviour
{
public:
    Stage::Event<void()> Finished;
    bool m_Finished = false;

    void OnStateEnter(Stage::Animator& animator, const Stage::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Stage::Animator& animator, const Stage::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Stage::Animator& animator, const Stage::AnimatorStateInfo& state, int layer) override;
};

} // namespace Engine::Components
