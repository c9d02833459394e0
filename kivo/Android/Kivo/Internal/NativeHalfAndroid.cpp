/*
 * Looks up the Java classes and methods once in the constructor and shares the resulting
 * JavaBindings with each platform half it creates. Every half holds its own shared pointer to
 * them, so it may outlive this object.
 */
#include "kivo/Android/Kivo/Internal/NativeHalfAndroid.h"

#include "kivo/Android/Kivo/Internal/MessageBridgeImplAndroid.h"
#include "kivo/Android/Kivo/Internal/PluginManagerImplAndroid.h"
#include "kivo/Android/Kivo/Internal/ThreadImplAndroid.h"

namespace Kivo::Internal
{

NativeHalfAndroid::NativeHalfAndroid(JavaVM* vm, const ActivitySource& activity)
    : _java(std::make_shared<const JavaBindings>(vm, Jni::Env(vm), activity))
{
}

std::unique_ptr<IPluginManagerImpl> NativeHalfAndroid::CreatePluginManagerImpl()
{
    // Copies the pointer, since later Create calls need it too.
    return std::make_unique<PluginManagerImplAndroid>(_java);
}

std::unique_ptr<IMessageBridgeImpl> NativeHalfAndroid::CreateMessageBridgeImpl(NativeCallback callCpp)
{
    return std::make_unique<MessageBridgeImplAndroid>(_java, std::move(callCpp));
}

std::unique_ptr<IThreadImpl> NativeHalfAndroid::CreateThreadImpl(RunCallback run, RunDelayedCallback runDelayed)
{
    return std::make_unique<ThreadImplAndroid>(_java, std::move(run), std::move(runDelayed));
}

} // namespace Kivo::Internal
