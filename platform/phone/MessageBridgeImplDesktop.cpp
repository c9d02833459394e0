/*
 * Joins the library's message bridge to the simulated native host: it attaches itself once its
 * callback is stored, passes calls through on the calling thread, and detaches before its members
 * go.
 */
#include "platform/phone/MessageBridgeImplDesktop.h"

#include "kivo/Runtime/Kivo/Thread.h"
#include "platform/phone/NativeHost.h"

namespace Phone
{

MessageBridgeImplDesktop::MessageBridgeImplDesktop(std::shared_ptr<NativeHost> host,
                                                   Kivo::Internal::NativeCallback callCpp)
    : _host(std::move(host)), _callCpp(std::make_shared<const Kivo::Internal::NativeCallback>(std::move(callCpp)))
{
    _host->Attach(this);
}

MessageBridgeImplDesktop::~MessageBridgeImplDesktop() { _host->Detach(this); }

std::string MessageBridgeImplDesktop::Call(const std::string& tag, const std::string& message)
{
    return _host->Call(tag, message);
}

void MessageBridgeImplDesktop::CallCpp(const std::string& tag, const std::string& message) const
{
    // The action holds the callback and not this, so it can still run after the bridge is gone.
    Kivo::Thread::RunOnLibraryThread([callCpp = _callCpp, tag, message] { (*callCpp)(tag, message); });
}

} // namespace Phone
