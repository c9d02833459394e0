// A placeholder plug-in: made, logged, nothing more.
#pragma once

#include "kivo/Runtime/Kivo/IAdColony.h"
#include "kivo/Runtime/Kivo/ILogger.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"

#include <functional>
#include <memory>

namespace Kivo::Internal
{

class AdColony : public IAdColony
{
public:
    AdColony(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);

private:
    [[maybe_unused]] IMessageBridge* _bridge; // kept for the calls its network will need
    std::shared_ptr<ILogger> _logger;
    std::function<void()> _destroyer;
};

} // namespace Kivo::Internal
