/*
 * Answers platform queries by sending fixed tags over the message bridge and converting the text
 * replies. The version, density and view size calls return their answer directly; TestConnection
 * sends its request through CallAsync and finishes when the reply comes.
 */
#include "kivo/Runtime/Kivo/Internal/PlatformImplNative.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

PlatformImplNative::PlatformImplNative(IMessageBridge& bridge) : _bridge(&bridge) {}

std::string PlatformImplNative::GetVersionName() { return _bridge->Call("Platform_getVersionName", ""); }

std::string PlatformImplNative::GetVersionCode() { return _bridge->Call("Platform_getVersionCode", ""); }

float PlatformImplNative::GetDensity() { return Utils::ParseFloat(_bridge->Call("Platform_getDensity", "")); }

std::pair<int, int> PlatformImplNative::GetViewSize()
{
    const auto response = BridgeRecords::ReadLenient<ViewSizeResponse>(_bridge->Call("Platform_getViewSize", ""));
    return {response.width, response.height};
}

// hostName is taken by value, so the coroutine frame holds its own copy.
Stage::Task<bool> PlatformImplNative::TestConnection(std::string hostName, float timeOut)
{
    // The bridge outlives every call (it lives for the process), so only the pointer is kept.
    IMessageBridge* bridge = _bridge;
    const std::string request = BridgeRecords::Write(TestConnectionRequest{hostName, timeOut});
    auto call = bridge->CallAsync("Platform_testConnection", request);
    // Nothing after this await touches this, so the object may be gone by the time the reply
    // arrives.
    const std::string reply = co_await call;
    co_return Utils::ToBool(reply);
}

} // namespace Kivo::Internal
