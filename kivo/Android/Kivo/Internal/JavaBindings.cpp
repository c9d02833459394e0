/*
 * Resolves every Java class, method and native entry point the library uses, in one constructor.
 * For each class the global reference is made first, since the method look-ups and native
 * registrations that follow need it. Any failed step throws JavaException, so a JavaBindings that
 * exists is complete, and the references already taken are released as the exception leaves the
 * constructor.
 */
#include "kivo/Android/Kivo/Internal/JavaBindings.h"

#include "kivo/Android/Kivo/Internal/MessageBridgeImplAndroid.h"
#include "kivo/Android/Kivo/Internal/ThreadImplAndroid.h"

namespace Kivo::Internal
{
namespace
{
// RegisterNatives reports a missing or mismatched Java method by a pending exception, which Check
// turns into a JavaException naming the class.
void Register(JNIEnv* env, jclass cls, const JNINativeMethod* methods, jint count, const char* what)
{
    env->RegisterNatives(cls, methods, count);
    Jni::Check(env, std::string("kivo: native methods of ") + what);
}
} // namespace

JavaBindings::JavaBindings(JavaVM* javaVm, JNIEnv* env, const ActivitySource& activity) : vm(javaVm)
{
    using Jni::FindClass;
    using Jni::Method;
    using Jni::StaticMethod;

    // A method ID is valid only while its class stays loaded; the global reference kept beside the
    // IDs guarantees that.
    pluginManager = FindClass(vm, env, "com/kivo/internal/HostPluginManager");
    setActivity = StaticMethod(env, pluginManager.Class(), "setActivity", "(Ljava/lang/Object;)V");
    initializePlugins = StaticMethod(env, pluginManager.Class(), "initializePlugins", "(Ljava/lang/String;)V");
    addPlugin = StaticMethod(env, pluginManager.Class(), "addPlugin", "(Ljava/lang/String;)V");
    removePlugin = StaticMethod(env, pluginManager.Class(), "removePlugin", "(Ljava/lang/String;)V");

    messageBridge = FindClass(vm, env, "com/kivo/internal/HostMessageBridge");
    bridgeInitialize =
        StaticMethod(env, messageBridge.Class(), "initialize", "(Lcom/kivo/internal/HostMessageBridge$Callback;)V");
    call = StaticMethod(env, messageBridge.Class(), "call", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");

    hostThread = FindClass(vm, env, "com/kivo/internal/HostThread");
    threadInitialize = StaticMethod(env, hostThread.Class(), "initialize", "(Lcom/kivo/internal/HostThread$Callback;)V");

    bridgeCallback = FindClass(vm, env, "com/kivo/internal/NativeMessageBridgeCallback");
    // The proxy's constructor takes a Java long (J), and its native methods receive a long as
    // their first argument.
    bridgeCallbackNew = Method(env, bridgeCallback.Class(), "<init>", "(J)V");
    // Names and signatures must match the Java declarations exactly, and each function's
    // parameters must match its signature. The casts are there because JNINativeMethod declares
    // its strings as non-const.
    const JNINativeMethod bridgeNatives[] = {
        {const_cast<char*>("callCpp"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&MessageBridgeImplAndroid::CallCppFromJava)},
    };
    Register(env, bridgeCallback.Class(), bridgeNatives, 1, "NativeMessageBridgeCallback");

    threadCallback = FindClass(vm, env, "com/kivo/internal/NativeThreadCallback");
    threadCallbackNew = Method(env, threadCallback.Class(), "<init>", "(J)V");
    const JNINativeMethod threadNatives[] = {
        {const_cast<char*>("runOnMainThreadCallback"), const_cast<char*>("(J)V"),
         reinterpret_cast<void*>(&ThreadImplAndroid::RunFromJava)},
        {const_cast<char*>("runOnMainThreadDelayedCallback"), const_cast<char*>("(JI)V"),
         reinterpret_cast<void*>(&ThreadImplAndroid::RunDelayedFromJava)},
    };
    // The count is written by hand and must follow the array's length.
    Register(env, threadCallback.Class(), threadNatives, 2, "NativeThreadCallback");

    activityHost = FindClass(vm, env, activity.className.c_str());
    // The call site must pass no arguments, as the configured signature has an empty parameter
    // list.
    currentActivity =
        StaticMethod(env, activityHost.Class(), activity.methodName.c_str(), activity.signature.c_str());
}

} // namespace Kivo::Internal
