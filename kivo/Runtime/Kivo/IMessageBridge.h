// The one channel to the library's native half: a string tag and a string
// payload each way. Game-side calls are made on the main thread; every
// handler runs on the main thread.
#pragma once

#include "platform/stage/tasks/Task.h"

#include <functional>
#include <string>

namespace Kivo
{

using MessageHandler = std::function<void(const std::string& message)>;

class IMessageBridge
{
public:
    virtual ~IMessageBridge() = default;
    // Throws std::invalid_argument when the tag already has a handler.
    virtual void RegisterHandler(MessageHandler handler, const std::string& tag) = 0;
    // Throws std::invalid_argument when the tag has no handler.
    virtual void DeregisterHandler(const std::string& tag) = 0;
    // The native side's synchronous reply.
    virtual std::string Call(const std::string& tag, const std::string& message) = 0;
    // Completes with the payload the native side later sends on a fresh callback tag.
    virtual Stage::Task<std::string> CallAsync(const std::string& tag, const std::string& message) = 0;
};

} // namespace Kivo
