/*
 * Routes messages between game code and the platform half by tag. Outgoing calls go straight to
 * the platform half; incoming ones enter at CallCpp, which looks the tag up in the handler table.
 * CallAsync joins the two ways: it registers a one-shot handler, sends that handler's tag with the
 * request and completes its task when a message arrives on the tag.
 */
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"

#include <stdexcept>

namespace Kivo::Internal
{

MessageBridge::MessageBridge(const std::function<std::unique_ptr<IMessageBridgeImpl>(NativeCallback)>& makeImpl)
{
    // The callback captures this, so the bridge must outlive every message its platform half can
    // deliver.
    _impl = makeImpl([this](const std::string& tag, const std::string& message) { CallCpp(tag, message); });
}

void MessageBridge::RegisterHandler(MessageHandler handler, const std::string& tag)
{
    if (_handlers.contains(tag)) throw std::invalid_argument("Failed to register handler: " + tag);
    _handlers.emplace(tag, std::make_shared<MessageHandler>(std::move(handler)));
}

void MessageBridge::DeregisterHandler(const std::string& tag)
{
    if (_handlers.erase(tag) == 0) throw std::invalid_argument("Failed to deregister handler: " + tag);
}

std::optional<MessageHandler> MessageBridge::FindHandler(const std::string& tag) const
{
    const auto it = _handlers.find(tag);
    if (it == _handlers.end()) return std::nullopt;
    return *it->second;
}

std::string MessageBridge::Call(const std::string& tag, const std::string& message)
{
    return _impl->Call(tag, message);
}

Stage::Task<std::string> MessageBridge::CallAsync(const std::string& tag, const std::string& message)
{
    // With tag "Foo" and counter 7 the reply tag is "Foo7"; after 2147483647 the counter goes on
    // at -2147483648.
    const std::int32_t n = _callbackCounter;
    // The counter is 32-bit and wraps like the native side's int does.
    _callbackCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) + 1u);
    std::string callbackTag = tag + std::to_string(n);

    auto source = std::make_shared<Stage::TaskCompletionSource<std::string>>();
    // Registered before the call goes out, so a reply that arrives during Call already finds its
    // handler.
    RegisterHandler(
        [this, source, callbackTag](const std::string& reply) {
            DeregisterHandler(callbackTag);
            source->SetResult(reply);
        },
        callbackTag);
    Call(tag, BridgeRecords::Write(CallAsyncRequest{callbackTag, message}));
    return source->GetTask();
}

void MessageBridge::CallCpp(const std::string& tag, const std::string& message)
{
    const auto it = _handlers.find(tag);
    if (it == _handlers.end()) throw std::invalid_argument("Failed to call handler: " + tag);
    // Held while it runs: a one-shot handler removes itself from the table.
    const auto handler = it->second;
    (*handler)(message);
}

} // namespace Kivo::Internal
