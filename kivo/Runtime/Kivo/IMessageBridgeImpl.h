// The platform half of the message bridge. An implementation is built with
// the native-to-game callback and must hand every native message to
// Thread::RunOnLibraryThread before it reaches that callback.
#pragma once

#include <functional>
#include <string>

namespace Kivo::Internal
{

using NativeCallback = std::function<void(const std::string& tag, const std::string& message)>;

class IMessageBridgeImpl
{
public:
    virtual ~IMessageBridgeImpl() = default;
    virtual std::string Call(const std::string& tag, const std::string& message) = 0;
};

} // namespace Kivo::Internal
