// The bridge's platform half over JNI: "call" is the static Java method
// HostMessageBridge.call, answered at once; the game's callback is a Java
// object (NativeMessageBridgeCallback) whose native method comes back here
// from any Java thread and hands the message to Thread::RunOnLibraryThread,
// so every handler runs on the main thread. Once this half is gone, a late
// message finds no peer and is dropped with a log line.
#pragma once

#include "kivo/Android/Kivo/Internal/JavaBindings.h"
#include "kivo/Runtime/Kivo/IMessageBridgeImpl.h"

#include <memory>

namespace Kivo::Internal
{

class MessageBridgeImplAndroid : public IMessageBridgeImpl
{
public:
    MessageBridgeImplAndroid(std::shared_ptr<const JavaBindings> java, NativeCallback callCpp);
    ~MessageBridgeImplAndroid() override;

    // Throws Jni::JavaException when the Java half fails.
    std::string Call(const std::string& tag, const std::string& message) override;

    // NativeMessageBridgeCallback.callCpp(long, String, String).
    static void JNICALL CallCppFromJava(JNIEnv* env, jclass, jlong peer, jstring tag, jstring message);

private:
    std::shared_ptr<const JavaBindings> _java;
    jlong _peer;
};

} // namespace Kivo::Internal
