/*
 * Builds the plug-in object and logs that it was made, without calling the bridge.
 */
#include "kivo/Runtime/Kivo/Internal/AdColony.h"

namespace Kivo::Internal
{

AdColony::AdColony(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _bridge(&bridge), _logger(std::move(logger)), _destroyer(std::move(destroyer))
{
    // Logs through the member because the logger parameter was moved from.
    _logger->Debug("AdColony: constructor");
}

} // namespace Kivo::Internal
