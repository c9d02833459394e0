/*
 * Lets Java run the library's two run callbacks. The constructor stores both in a static peer
 * table and hands Java a proxy object with the peer's number; the static native methods look the
 * peer up by that number and call it directly. The destructor removes the peer first and then
 * clears the proxy on the Java side.
 */
#include "kivo/Android/Kivo/Internal/ThreadImplAndroid.h"

#include "kivo/Android/Kivo/Internal/JavaPeers.h"
#include "platform/stage/core/Log.h"

namespace Kivo::Internal
{
namespace
{
// Holds both callbacks together, so one number serves both native methods.
struct Peer
{
    RunCallback run;
    RunDelayedCallback runDelayed;
};

Jni::PeerTable<const Peer>& Peers()
{
    static Jni::PeerTable<const Peer> peers;
    return peers;
}
} // namespace

ThreadImplAndroid::ThreadImplAndroid(std::shared_ptr<const JavaBindings> java, RunCallback run,
                                     RunDelayedCallback runDelayed)
    : _java(std::move(java)), _peer(Peers().Add(std::make_shared<const Peer>(Peer{std::move(run), std::move(runDelayed)})))
{
    try
    {
        JNIEnv* env = Jni::Env(_java->vm);
        Jni::Local<jobject> proxy(env, env->NewObject(_java->threadCallback.Class(), _java->threadCallbackNew, _peer));
        Jni::Check(env, "kivo: the thread helper's callback object");
        env->CallStaticVoidMethod(_java->hostThread.Class(), _java->threadInitialize, proxy.Get());
        Jni::Check(env, "kivo: HostThread.initialize");
    }
    catch (...)
    {
        // Undoes the Add from the initializer list, as no destructor runs after a failed
        // constructor.
        Peers().Remove(_peer);
        throw;
    }
}

ThreadImplAndroid::~ThreadImplAndroid()
{
    Peers().Remove(_peer);
    try
    {
        JNIEnv* env = Jni::Env(_java->vm);
        env->CallStaticVoidMethod(_java->hostThread.Class(), _java->threadInitialize, nullptr);
        Jni::Check(env, "kivo: HostThread.initialize(null)");
    }
    catch (const std::exception& e)
    {
        Stage::Log::Warning(std::string("kivo-x: ") + e.what());
    }
}

void JNICALL ThreadImplAndroid::RunFromJava(JNIEnv* env, jclass, jlong peer)
{
    try
    {
        // The pointer held here keeps the callbacks alive until the call ends, even if another
        // thread removes the peer meanwhile.
        const auto p = Peers().Find(peer);
        if (!p)
        {
            Stage::Log::Warning("kivo-x: a run request came after the thread helper stopped; dropped");
            return;
        }
        p->run();
    }
    catch (...)
    {
        // A C++ exception must not unwind into the JVM's frames, so it is passed on as a Java one.
        Jni::ThrowToJava(env);
    }
}

void JNICALL ThreadImplAndroid::RunDelayedFromJava(JNIEnv* env, jclass, jlong peer, jint key)
{
    try
    {
        const auto p = Peers().Find(peer);
        if (!p)
        {
            Stage::Log::Warning("kivo-x: a run request came after the thread helper stopped; dropped");
            return;
        }
        // Runs on the calling Java thread, with no hand-over to another one.
        p->runDelayed(static_cast<int>(key));
    }
    catch (...)
    {
        Jni::ThrowToJava(env);
    }
}

} // namespace Kivo::Internal
