/*
 * Holds the single manager, created on first use, and keeps the displayer's time limit in step
 * with the settings.
 */
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"

namespace Kivo::Internal
{
namespace
{
std::unique_ptr<MediationManager>& Slot()
{
    static std::unique_ptr<MediationManager> instance;
    return instance;
}
} // namespace

MediationManager::MediationManager() : _adDisplayer(std::make_shared<AsyncHelper<AdResult>>())
{
    // Goes through the setter so that the displayer has its time limit from the start.
    SetSettings(MediationSettings{});
}

MediationManager& MediationManager::Instance()
{
    if (!Slot()) Slot().reset(new MediationManager());
    return *Slot();
}

// Holders of the old displayer keep it; the next Instance call makes a new one with default
// settings.
void MediationManager::Reset() { Slot().reset(); }

void MediationManager::SetSettings(MediationSettings settings)
{
    _settings = std::move(settings);
    _adDisplayer->SetTimeLimit(_settings.ShowTimeOut, AdResult::Failed, "full-screen show");
}

void MediationManager::ApplicationResumed() { _adDisplayer->ResumeTimeLimit(); }

} // namespace Kivo::Internal
