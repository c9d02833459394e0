// Where the library's three platform halves come from. On a phone the
// Android implementations serve them; on the desktop the simulated native
// host of platform/phone does. Installed once before PluginManager starts.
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

class NativeHalf
{
public:
    static void Install(std::shared_ptr<INativeHalf> half);
    // The installed half; throws std::logic_error when none is.
    static INativeHalf& Current();
    static bool IsInstalled();
};

} // namespace Kivo::Internal
