// The library's native half on a phone: the Java half reached over JNI. Made
// once the JVM is there (on Android from JNI_OnLoad's VM; on the desktop from
// the embedded JVM) on a thread that sees the app's classes; it looks the
// Java half up once and makes the three platform halves from it.
#pragma once

#include "kivo/Android/Kivo/Internal/JavaBindings.h"
#include "kivo/Runtime/Kivo/INativeHalf.h"

#include <memory>

namespace Kivo::Internal
{

class NativeHalfAndroid : public INativeHalf
{
public:
    // Throws Jni::JavaException when a class or method of the Java half is missing.
    NativeHalfAndroid(JavaVM* vm, const ActivitySource& activity);

    std::unique_ptr<IPluginManagerImpl> CreatePluginManagerImpl() override;
    std::unique_ptr<IMessageBridgeImpl> CreateMessageBridgeImpl(NativeCallback callCpp) override;
    std::unique_ptr<IThreadImpl> CreateThreadImpl(RunCallback run, RunDelayedCallback runDelayed) override;

    const std::shared_ptr<const JavaBindings>& Java() const { return _java; }

private:
    std::shared_ptr<const JavaBindings> _java;
};

} // namespace Kivo::Internal
