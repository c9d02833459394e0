// Starts the library and its native half, and makes one plug-in object per
// outside service. InitializePlugins runs once, on the main thread of the host
// the library runs on, before anything else of the library; it is handed that
// host and the native half (the desktop's simulated one, or a phone's), and
// the library reaches both only through what it was handed. Plug-ins are made
// only after it.
#pragma once

#include "kivo/Runtime/Kivo/IPlugin.h"

#include <memory>
#include <typeindex>

namespace Stage
{
class Host;
}

namespace Kivo
{

namespace Internal
{
class MessageBridge;
class INativeHalf;
} // namespace Internal
class Logger;

class PluginManager
{
public:
    // The native half makes the three platform halves; it must outlive the library (until Shutdown).
    static void InitializePlugins(Stage::Host& host, Internal::INativeHalf& nativeHalf);
    // Tears the library down again (hosts that restart it: tests, the headless runner's restart).
    // Not from inside one of the library's main-thread actions (a report handler): throws std::logic_error.
    static void Shutdown();
    static bool IsInitialized();

    // The live plug-in of that interface, made on first use. Throws std::out_of_range for an
    // interface that is not in the table.
    template <class T> static std::shared_ptr<T> CreatePlugin()
    {
        return std::dynamic_pointer_cast<T>(CreatePlugin(std::type_index(typeid(T))));
    }

    static Internal::MessageBridge& Bridge();
    // The host the library was started on; null before InitializePlugins and after Shutdown.
    static Stage::Host* LibraryHost();
    static const std::shared_ptr<Kivo::Logger>& PluginLogger();

    static constexpr const char* Version = "2.7.1";

private:
    static std::shared_ptr<IPlugin> CreatePlugin(std::type_index type);
};

} // namespace Kivo
