// The one displayer every full-screen network ad of every network shows
// through, so only one full-screen ad is ever on screen; and the mediation
// settings the ads read when they act.
#pragma once

#include "kivo/Runtime/Kivo/AdResult.h"
#include "kivo/Runtime/Kivo/Internal/AsyncHelper.h"
#include "kivo/Runtime/Kivo/Internal/MediationSettings.h"

#include <memory>

namespace Kivo::Internal
{

class MediationManager
{
public:
    static MediationManager& Instance();
    // A fresh instance (hosts that restart the library).
    static void Reset();

    const std::shared_ptr<AsyncHelper<AdResult>>& AdDisplayer() const { return _adDisplayer; }
    const MediationSettings& Settings() const { return _settings; }
    void SetSettings(MediationSettings settings);
    // The application came back to the foreground: a show watchdog stopped by a click goes on counting.
    void ApplicationResumed();

private:
    MediationManager();

    std::shared_ptr<AsyncHelper<AdResult>> _adDisplayer;
    MediationSettings _settings;
};

} // namespace Kivo::Internal
