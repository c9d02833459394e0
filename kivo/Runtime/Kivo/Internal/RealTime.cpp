#include "kivo/Runtime/Kivo/Internal/RealTime.h"

#include "platform/stage/Host.h"

namespace Kivo::Internal
{

double RealTime::Now()
{
    auto* host = Stage::Host::Current();
    return host ? host->GetTime().unscaledTime : 0.0;
}

} // namespace Kivo::Internal
