// The bridge's game half: the handler table, synchronous calls, and
// asynchronous calls answered on one-shot callback tags ("tag" + counter).
// Touched only on the main thread (native messages are moved there before
// CallCpp runs), so nothing here is locked.
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/IMessageBridgeImpl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Kivo::Internal
{

class MessageBridge : public IMessageBridge
{
public:
    // Makes its platform half with CallCpp as the callback (the half's messages must reach it on the main thread).
    explicit MessageBridge(const std::function<std::unique_ptr<IMessageBridgeImpl>(NativeCallback)>& makeImpl);

    void RegisterHandler(MessageHandler handler, const std::string& tag) override;
    void DeregisterHandler(const std::string& tag) override;
    std::optional<MessageHandler> FindHandler(const std::string& tag) const;
    std::string Call(const std::string& tag, const std::string& message) override;
    Stage::Task<std::string> CallAsync(const std::string& tag, const std::string& message) override;
    // The native-to-game entry, on the main thread. Throws std::invalid_argument for an unknown tag.
    void CallCpp(const std::string& tag, const std::string& message);

private:
    std::int32_t _callbackCounter = 0;
    std::unordered_map<std::string, std::shared_ptr<MessageHandler>> _handlers;
    std::unique_ptr<IMessageBridgeImpl> _impl;
};

} // namespace Kivo::Internal
