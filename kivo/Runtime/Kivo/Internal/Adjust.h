// The attribution plug-in: one start-up call with the Adjust configuration.
#pragma once

#include "kivo/Runtime/Kivo/IAdjust.h"
#include "kivo/Runtime/Kivo/ILogger.h"
#include "kivo/Runtime/Kivo/IMessageBridge.h"

#include <functional>
#include <memory>

namespace Kivo::Internal
{

class Adjust : public IAdjust
{
public:
    Adjust(IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer);
    void Initialize(const AdjustConfig& config) override;

private:
    IMessageBridge* _bridge;
    std::shared_ptr<ILogger> _logger;
    std::function<void()> _destroyer;
};

} // namespace Kivo::Internal
