#pragma once

#include "kivo/Runtime/Kivo/IPluginManagerImpl.h"

#include <memory>

namespace Phone
{

class NativeHost;

// The plug-in manager's platform half on the desktop (there is no activity to hand over).
class PluginManagerImplDesktop : public Kivo::Internal::IPluginManagerImpl
{
public:
    explicit PluginManagerImplDesktop(std::shared_ptr<NativeHost> host) : _host(std::move(host)) {}

    void InitializePlugins(const std::string& version) override;
    void AddPlugin(const std::string& name) override;
    void RemovePlugin(const std::string& name) override;

private:
    std::shared_ptr<NativeHost> _host;
};

} // namespace Phone
