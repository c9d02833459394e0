/*
 * Sends the Adjust configuration over the bridge as one JSON record.
 */
#include "kivo/Runtime/Kivo/Internal/Adjust.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

namespace Kivo::Internal
{

// The bridge is kept as a bare pointer, so it must outlive this object; the logger is used at once
// and must not be null.
Adjust::Adjust(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer)
    : _bridge(&bridge), _logger(std::move(logger)), _destroyer(std::move(destroyer))
{
    _logger->Debug("Adjust: constructor");
}

void Adjust::Initialize(const AdjustConfig& config)
{
    // Environment and log level travel as plain ints.
    _bridge->Call("AdjustBridgeInitialize",
                  BridgeRecords::Write(AdjustInitializeRequest{config.Token(), static_cast<int>(config.Environment()),
                                                               static_cast<int>(config.LogLevel()),
                                                               config.EventBufferingEnabled()}));
}

} // namespace Kivo::Internal
