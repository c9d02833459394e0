// The thread helper's platform half over JNI: HostThread gets a Java object
// (NativeThreadCallback) whose native methods run the library's two run
// callbacks. Nothing in the library queues work for them; a Java call that
// finds the queue empty gets the library's error as a RuntimeException.
#pragma once

#include "kivo/Android/Kivo/Internal/JavaBindings.h"
#include "kivo/Runtime/Kivo/IThreadImpl.h"

#include <memory>

namespace Kivo::Internal
{

class ThreadImplAndroid : public IThreadImpl
{
public:
    ThreadImplAndroid(std::shared_ptr<const JavaBindings> java, RunCallback run, RunDelayedCallback runDelayed);
    ~ThreadImplAndroid() override;

    // NativeThreadCallback.runOnMainThreadCallback(long) and runOnMainThreadDelayedCallback(long, int).
    static void JNICALL RunFromJava(JNIEnv* env, jclass, jlong peer);
    static void JNICALL RunDelayedFromJava(JNIEnv* env, jclass, jlong peer, jint key);

private:
    std::shared_ptr<const JavaBindings> _java;
    jlong _peer;
};

} // namespace Kivo::Internal
