// The plug-in manager's platform half, made by the native half.
#pragma once

#include <string>

namespace Kivo::Internal
{

class IPluginManagerImpl
{
public:
    virtual ~IPluginManagerImpl() = default;
    virtual void InitializePlugins(const std::string& version) = 0;
    // After AddPlugin the native side answers that plug-in's tags.
    virtual void AddPlugin(const std::string& name) = 0;
    virtual void RemovePlugin(const std::string& name) = 0;
};

} // namespace Kivo::Internal
