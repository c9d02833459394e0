/*
 * Reports the end of a state's run from whichever comes first, the update that reaches normalised
 * time 1 or the exit, with m_Finished shared between them.
 */
#include "game/Engine/Components/EndRun.h"

namespace Engine::Components
{

void EndRun::OnStateEnter(Stage::Animator&, const Stage::AnimatorStateInfo&, int) { m_Finished = false; }

void EndRun::OnStateUpdate(Stage::Animator&, const Stage::AnimatorStateInfo& state, int)
{
    if (m_Finished || state.normalizedTime < 1.0f) return;
    // Set before the call, so a listener that makes the state exit causes no second report.
    m_Finished = true;
    Finished.Invoke();
}

void EndRun::OnStateExit(Stage::Animator&, const Stage::AnimatorStateInfo&, int)
{
    if (m_Finished) return;
    m_Finished = true;
    Finished.Invoke();
}

} // namespace Engine::Components
