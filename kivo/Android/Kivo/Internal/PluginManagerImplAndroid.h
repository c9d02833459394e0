// The plug-in manager's platform half over JNI: static calls on
// HostPluginManager. Starting the plug-ins first hands over the engine host's
// current activity (on the desktop, the Java half's stand-in).
#pragma once

#include "kivo/Android/Kivo/Internal/JavaBindings.h"
#include "kivo/Runtime/Kivo/IPluginManagerImpl.h"

#include <memory>

namespace Kivo::Internal
{

class PluginManagerImplAndroid : public IPluginManagerImpl
{
public:
    explicit PluginManagerImplAndroid(std::shared_ptr<const JavaBindings> java) : _java(std::move(java)) {}

    // Each throws Jni::JavaException when the Java half fails.
    void InitializePlugins(const std::string& version) override;
    void SetActivity(jobject activity);
    void AddPlugin(const std::string& name) override;
    void RemovePlugin(const std::string& name) override;

private:
    void CallWithText(jmethodID method, const std::string& text, const char* what);
    std::shared_ptr<const JavaBindings> _java;
};

} // namespace Kivo::Internal
