// The application's lifecycle as the mediation layer needs it: a component on
// the library's own scene object that tells MediationManager when the
// application resumes (the player is back from wherever an ad sent them).
#pragma once

#include "platform/stage/scene/Component.h"

namespace Kivo::Internal
{

class MediationLifecycle : public Stage::Component
{
public:
    void OnApplicationPause(bool paused) override;
};

} // namespace Kivo::Internal
