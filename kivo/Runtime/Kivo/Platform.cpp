/*
 * Forwards static questions about the device to one implementation object, which exists from
 * Initialize until Shutdown; outside that span Impl() throws std::logic_error.
 */
#include "kivo/Runtime/Kivo/Platform.h"

#include "kivo/Runtime/Kivo/Internal/PlatformImplNative.h"

#include <stdexcept>

namespace Kivo
{
namespace
{
// Nothing locks this slot, so starting or shutting down must not overlap a question from another
// thread.
std::unique_ptr<IPlatformImpl>& Slot()
{
    static std::unique_ptr<IPlatformImpl> impl;
    return impl;
}
} // namespace

void Platform::Initialize(IMessageBridge& bridge) { Slot() = std::make_unique<Internal::PlatformImplNative>(bridge); }

void Platform::Shutdown() { Slot().reset(); }

IPlatformImpl& Platform::Impl()
{
    if (!Slot()) throw std::logic_error("Kivo: Platform used before PluginManager.InitializePlugins");
    return *Slot();
}

std::string Platform::GetVersionName() { return Impl().GetVersionName(); }
std::string Platform::GetVersionCode() { return Impl().GetVersionCode(); }
float Platform::GetDensity() { return Impl().GetDensity(); }
std::pair<int, int> Platform::GetViewSize() { return Impl().GetViewSize(); }
// Not a coroutine itself, so use before Initialize throws at the call and not through the task.
Stage::Task<bool> Platform::TestConnection(std::string hostName, float timeOut)
{
    return Impl().TestConnection(std::move(hostName), timeOut);
}

} // namespace Kivo
