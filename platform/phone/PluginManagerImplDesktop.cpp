/*
 * Forwards the library's plug-in calls unchanged to the NativeHost whose ownership it shares, so
 * no plug-in state is kept here.
 */
#include "platform/phone/PluginManagerImplDesktop.h"

#include "platform/phone/NativeHost.h"

namespace Phone
{

void PluginManagerImplDesktop::InitializePlugins(const std::string& version) { _host->InitializePlugins(version); }

void PluginManagerImplDesktop::AddPlugin(const std::string& name) { _host->AddPlugin(name); }

void PluginManagerImplDesktop::RemovePlugin(const std::string& name) { _host->RemovePlugin(name); }

} // namespace Phone
