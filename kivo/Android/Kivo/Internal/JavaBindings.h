// The Java half's classes and methods, looked up once (on a phone in
// JNI_OnLoad's thread or the main thread, where the app's class loader is
// reachable; a thread attached later sees only the system's) and kept as
// global references; the callback proxies' native methods are registered
// here. Shared by the three platform halves.
#pragma once

#include "kivo/Android/Kivo/Internal/Jni.h"

#include <string>

namespace Kivo::Internal
{

// Where the engine's Java host keeps the current activity: a static method of
// no arguments returning it ("()Ljava/lang/Object;" or the activity's class).
struct ActivitySource
{
    std::string className;  // "com/kivo/internal/sim/StandInActivity"
    std::string methodName; // "currentActivity"
    std::string signature = "()Ljava/lang/Object;";
};

struct JavaBindings
{
    JavaBindings(JavaVM* vm, JNIEnv* env, const ActivitySource& activity);

    JavaVM* vm;

    Jni::Global pluginManager; // com.kivo.internal.HostPluginManager
    jmethodID setActivity;
    jmethodID initializePlugins;
    jmethodID addPlugin;
    jmethodID removePlugin;

    Jni::Global messageBridge; // com.kivo.internal.HostMessageBridge
    jmethodID bridgeInitialize;
    jmethodID call;

    Jni::Global hostThread; // com.kivo.internal.HostThread
    jmethodID threadInitialize;

    Jni::Global bridgeCallback; // com.kivo.internal.NativeMessageBridgeCallback
    jmethodID bridgeCallbackNew;
    Jni::Global threadCallback; // com.kivo.internal.NativeThreadCallback
    jmethodID threadCallbackNew;

    Jni::Global activityHost;
    jmethodID currentActivity;
};

} // namespace Kivo::Internal
