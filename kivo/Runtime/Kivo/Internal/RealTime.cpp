#include "kivo/Runtime/Kivo/Internal/RealTime.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/tasks/MainThread.h"

namespace Kivo::Internal
{

double RealTime::Now()
{
    auto* host = Stage::Host::Current();
    return host ? host->GetTime().unscaledTime : 0.0;
}

bool RealTime::After(double seconds, std::function<void()> fn)
{
    return Stage::MainThread::AfterRealSeconds(seconds < 0 ? 0 : seconds, std::move(fn));
}

} // namespace Kivo::Internal
