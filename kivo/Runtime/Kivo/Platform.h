// Questions about the device, answered by the native half: version, screen
// density, the game view's size in pixels, and whether a host is reachable
// (the native side enforces the time-out; this side never times it).
#pragma once

#include "kivo/Runtime/Kivo/IPlatformImpl.h"

#include <memory>

namespace Kivo
{

class IMessageBridge;

class Platform
{
public:
    static void Initialize(IMessageBridge& bridge);
    static void Shutdown();

    static std::string GetVersionName();
    static std::string GetVersionCode();
    // Throws FormatError when the reply is not a number.
    static float GetDensity();
    // (width, height); throws when the reply is not JSON, a missing member reads as 0.
    static std::pair<int, int> GetViewSize();
    static Stage::Task<bool> TestConnection(std::string hostName, float timeOut);

private:
    static IPlatformImpl& Impl();
};

} // namespace Kivo
