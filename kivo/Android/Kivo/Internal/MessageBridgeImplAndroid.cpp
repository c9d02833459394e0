/*
 * Carries messages between the library and static Java methods in both directions. The constructor
 * puts the callback into a static peer table and gives Java a proxy object holding the peer's
 * number; CallCppFromJava finds the callback by that number and passes the message on to the
 * library thread. Call goes the other way and waits for the Java method's reply.
 */
#include "kivo/Android/Kivo/Internal/MessageBridgeImplAndroid.h"

#include "kivo/Android/Kivo/Internal/JavaPeers.h"
#include "kivo/Android/Kivo/Internal/JniStrings.h"
#include "kivo/Runtime/Kivo/Thread.h"
#include "platform/stage/core/Log.h"

namespace Kivo::Internal
{
namespace
{
// Shared with the queued actions: one per native message, so no copy of the callback each time.
using Peer = const NativeCallback;

Jni::PeerTable<Peer>& Peers()
{
    static Jni::PeerTable<Peer> peers;
    return peers;
}
} // namespace

MessageBridgeImplAndroid::MessageBridgeImplAndroid(std::shared_ptr<const JavaBindings> java, NativeCallback callCpp)
    : _java(std::move(java)), _peer(Peers().Add(std::make_shared<Peer>(std::move(callCpp))))
{
    try
    {
        JNIEnv* env = Jni::Env(_java->vm);
        Jni::Local<jobject> proxy(env, env->NewObject(_java->bridgeCallback.Class(), _java->bridgeCallbackNew, _peer));
        Jni::Check(env, "kivo: the bridge's callback object");
        env->CallStaticVoidMethod(_java->messageBridge.Class(), _java->bridgeInitialize, proxy.Get());
        Jni::Check(env, "kivo: HostMessageBridge.initialize");
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor threw, so the table entry
        // has to be taken out here.
        Peers().Remove(_peer);
        throw;
    }
}

MessageBridgeImplAndroid::~MessageBridgeImplAndroid()
{
    // Comes before the JNI calls, so the callback can no longer be found even if telling Java
    // fails.
    Peers().Remove(_peer);
    try
    {
        JNIEnv* env = Jni::Env(_java->vm);
        env->CallStaticVoidMethod(_java->messageBridge.Class(), _java->bridgeInitialize, nullptr);
        Jni::Check(env, "kivo: HostMessageBridge.initialize(null)");
    }
    catch (const std::exception& e)
    {
        // Logged and not rethrown, because an exception leaving a destructor ends the program.
        Stage::Log::Warning(std::string("kivo-x: ") + e.what());
    }
}

std::string MessageBridgeImplAndroid::Call(const std::string& tag, const std::string& message)
{
    JNIEnv* env = Jni::Env(_java->vm);
    const auto jtag = Jni::NewString(env, tag);
    const auto jmessage = Jni::NewString(env, message);
    Jni::Local<jstring> reply(env, static_cast<jstring>(env->CallStaticObjectMethod(
                                       _java->messageBridge.Class(), _java->call, jtag.Get(), jmessage.Get())));
    // Must come before ToUtf8, whose JNI calls are not allowed while a Java exception is pending.
    Jni::Check(env, "kivo: HostMessageBridge.call(\"" + tag + "\")");
    return Jni::ToUtf8(env, reply.Get());
}

void JNICALL MessageBridgeImplAndroid::CallCppFromJava(JNIEnv* env, jclass, jlong peer, jstring tag, jstring message)
{
    try
    {
        auto callCpp = Peers().Find(peer);
        std::string t = Jni::ToUtf8(env, tag);
        if (!callCpp)
        {
            Stage::Log::Warning("kivo-x: a native message came after the bridge stopped; dropped: " + t);
            return;
        }
        // Both texts are copied into std::string first, as the jstring references are valid only
        // during this native call. The captured pointer keeps the callback alive if the peer is
        // removed before the action runs.
        Thread::RunOnLibraryThread(
            [callCpp = std::move(callCpp), t = std::move(t), m = Jni::ToUtf8(env, message)] { (*callCpp)(t, m); });
    }
    catch (...)
    {
        // On the main thread the handler runs at once and may fail: the failure goes back to the Java caller.
        Jni::ThrowToJava(env);
    }
}

} // namespace Kivo::Internal
