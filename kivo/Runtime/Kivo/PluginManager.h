// Starts the library and its native half, and makes one plug-in object per
// outside service. InitializePlugins runs once, on the main thread of a
// running host, before anything else of the library; plug-ins are made only
// after it.
#pragma once

#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <typeindex>

namespace Kivo
{

namespace Internal
{
class MessageBridge;
}
class Logger;

class PluginManager
{
public:
    static void InitializePlugins();
    // Tears the library down again (hosts that restart it: tests, the headless runner's restart).
    static void Shutdown();
    static bool IsInitialized();

    // The live plug-in of that interface, made on first use. Throws std::out_of_range for an
    // interface that is not in the table.
    template <class T> static std::shared_ptr<T> CreatePlugin()
    {
        return std::dynamic_pointer_cast<T>(CreatePlugin(std::type_index(typeid(T))));
    }

    static Internal::MessageBridge& Bridge();
    static const std::shared_ptr<Kivo::Logger>& PluginLogger();

    static constexpr const char* Version = "2.7.1";

private:
    static std::shared_ptr<IPlugin> CreatePlugin(std::type_index type);
};

} // namespace Kivo
