// The bridge's platform half on the desktop: calls go straight to the
// simulated native host; the host's messages to the game are moved to the
// library's main thread before the game's callback runs.
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridgeImpl.h"

#include <memory>

namespace Phone
{

class NativeHost;

class MessageBridgeImplDesktop : public Kivo::Internal::IMessageBridgeImpl
{
public:
    MessageBridgeImplDesktop(std::shared_ptr<NativeHost> host, Kivo::Internal::NativeCallback callCpp);
    ~MessageBridgeImplDesktop() override;

    std::string Call(const std::string& tag, const std::string& message) override;
    // The native side's "callCpp", from any thread.
    void CallCpp(const std::string& tag, const std::string& message) const;

private:
    std::shared_ptr<NativeHost> _host;
    // Shared with the queued actions: one per native message, so no copy of the callback each time.
    std::shared_ptr<const Kivo::Internal::NativeCallback> _callCpp;
};

} // namespace Phone
