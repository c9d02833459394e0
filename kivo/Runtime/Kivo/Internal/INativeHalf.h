// Where the library's three platform halves come from. On a phone the
// Android implementations serve them; on the desktop the simulated native
// host of platform/phone does. The host program hands its half to
// PluginManager::InitializePlugins.
#pragma once

#include "kivo/Runtime/Kivo/Internal/IMessageBridgeImpl.h"
#include "kivo/Runtime/Kivo/Internal/IPluginManagerImpl.h"
#include "kivo/Runtime/Kivo/Internal/IThreadImpl.h"

#include <memory>

namespace Kivo::Internal
{

class INativeHalf
{
public:
    virtual ~INativeHalf() = default;
    virtual std::unique_ptr<IPluginManagerImpl> CreatePluginManagerImpl() = 0;
    virtual std::unique_ptr<IMessageBridgeImpl> CreateMessageBridgeImpl(NativeCallback callCpp) = 0;
    virtual std::unique_ptr<IThreadImpl> CreateThreadImpl(RunCallback run, RunDelayedCallback runDelayed) = 0;
};

} // namespace Kivo::Internal
