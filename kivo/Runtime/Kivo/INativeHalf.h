// Where the library's three platform halves come from. On a phone the
// Android implementations serve them; on the desktop the simulated native
// host of platform/phone does. The host program hands its half to
// PluginManager::InitializePlugins. Public, with the three interfaces it
// makes: a native half outside the library implements them (their namespace
// is still the library's internal one).
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridgeImpl.h"
#include "kivo/Runtime/Kivo/IPluginManagerImpl.h"
#include "kivo/Runtime/Kivo/IThreadImpl.h"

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
