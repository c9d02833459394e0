/*
 * Forwards plug-in management to static Java methods. Each call gets the JNIEnv for the current
 * thread, calls Java and then lets Jni::Check turn a Java exception into a C++ one. Calls that
 * take a single text share CallWithText.
 */
#include "kivo/Android/Kivo/Internal/PluginManagerImplAndroid.h"

#include "kivo/Android/Kivo/Internal/JniStrings.h"

namespace Kivo::Internal
{

void PluginManagerImplAndroid::InitializePlugins(const std::string& version)
{
    JNIEnv* env = Jni::Env(_java->vm);
    {
        Jni::Local<jobject> activity(
            env, env->CallStaticObjectMethod(_java->activityHost.Class(), _java->currentActivity));
        Jni::Check(env, "kivo: the engine host's current activity");
        // The activity must be set before the plug-ins start. If fetching or setting it fails, the
        // exception leaves here and initializePlugins is not called.
        SetActivity(activity.Get());
    }
    CallWithText(_java->initializePlugins, version, "HostPluginManager.initializePlugins");
}

void PluginManagerImplAndroid::SetActivity(jobject activity)
{
    JNIEnv* env = Jni::Env(_java->vm);
    env->CallStaticVoidMethod(_java->pluginManager.Class(), _java->setActivity, activity);
    Jni::Check(env, "kivo: HostPluginManager.setActivity");
}

void PluginManagerImplAndroid::AddPlugin(const std::string& name)
{
    CallWithText(_java->addPlugin, name, "HostPluginManager.addPlugin");
}

void PluginManagerImplAndroid::RemovePlugin(const std::string& name)
{
    CallWithText(_java->removePlugin, name, "HostPluginManager.removePlugin");
}

// The method must be a static void one of the pluginManager class that takes one String; "what"
// serves only as the text for a failure.
void PluginManagerImplAndroid::CallWithText(jmethodID method, const std::string& text, const char* what)
{
    JNIEnv* env = Jni::Env(_java->vm);
    const auto jtext = Jni::NewString(env, text);
    env->CallStaticVoidMethod(_java->pluginManager.Class(), method, jtext.Get());
    Jni::Check(env, std::string("kivo: ") + what);
}

} // namespace Kivo::Internal
