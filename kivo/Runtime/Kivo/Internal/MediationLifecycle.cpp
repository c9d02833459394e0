/*
 * Passes the application's return from a pause to the mediation manager and ignores the pause
 * itself.
 */
#include "kivo/Runtime/Kivo/Internal/MediationLifecycle.h"

#include "kivo/Runtime/Kivo/Internal/MediationManager.h"

namespace Kivo::Internal
{

void MediationLifecycle::OnApplicationPause(bool paused)
{
    if (!paused) MediationManager::Instance().ApplicationResumed();
}

} // namespace Kivo::Internal
