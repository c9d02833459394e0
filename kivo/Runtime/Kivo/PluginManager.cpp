/*
 * Starts and stops the library and hands out one plug-in object per network interface.
 * InitializePlugins builds the shared services in dependency order, and Shutdown takes them down
 * with the plug-ins first. CreatePlugin finds the interface in a fixed table, tells the native
 * manager its name, builds the object and keeps it for later calls. All of this works on a single
 * ManagerState, in which a non-null bridge means "started".
 */
#include "kivo/Runtime/Kivo/PluginManager.h"

#include "kivo/Runtime/Kivo/IAdColony.h"
#include "kivo/Runtime/Kivo/IAdMob.h"
#include "kivo/Runtime/Kivo/IAdjust.h"
#include "kivo/Runtime/Kivo/IFacebookAds.h"
#include "kivo/Runtime/Kivo/IIronSource.h"
#include "kivo/Runtime/Kivo/IUnityAds.h"
#include "kivo/Runtime/Kivo/Internal/AdColony.h"
#include "kivo/Runtime/Kivo/Internal/AdMob.h"
#include "kivo/Runtime/Kivo/Internal/Adjust.h"
#include "kivo/Runtime/Kivo/Internal/FacebookAds.h"
#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "kivo/Runtime/Kivo/Internal/IronSource.h"
#include "kivo/Runtime/Kivo/Internal/MainThreadDispatcher.h"
#include "kivo/Runtime/Kivo/Internal/MediationLifecycle.h"
#include "kivo/Runtime/Kivo/Internal/MediationManager.h"
#include "kivo/Runtime/Kivo/Internal/MessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/UnityAds.h"
#include "kivo/Runtime/Kivo/Logger.h"
#include "kivo/Runtime/Kivo/Platform.h"
#include "kivo/Runtime/Kivo/Thread.h"
#include "platform/stage/scene/GameObject.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kivo
{
namespace
{
using Factory = std::function<std::shared_ptr<IPlugin>(IMessageBridge&, std::shared_ptr<ILogger>,
                                                       std::function<void()>)>;

struct PluginInfo
{
    // The interface's type, such as IUnityAds, not that of the class behind it; CreatePlugin looks
    // entries up by it.
    std::type_index type;
    // The name given to the native manager's AddPlugin and RemovePlugin.
    std::string name;
    Factory factory;
};

// Hides the concrete class behind one signature. The object has to come from a shared_ptr, since
// plug-ins such as UnityAds call weak_from_this.
template <class Made> Factory MakeFactory()
{
    return [](IMessageBridge& bridge, std::shared_ptr<ILogger> logger, std::function<void()> destroyer) {
        return std::static_pointer_cast<IPlugin>(
            std::make_shared<Made>(bridge, std::move(logger), std::move(destroyer)));
    };
}

struct ManagerState
{
    std::vector<PluginInfo> pluginInfo{
        {typeid(IAdColony), "AdColony", MakeFactory<Internal::AdColony>()},
        {typeid(IAdjust), "Adjust", MakeFactory<Internal::Adjust>()},
        {typeid(IAdMob), "AdMob", MakeFactory<Internal::AdMob>()},
        {typeid(IFacebookAds), "FacebookAds", MakeFactory<Internal::FacebookAds>()},
        {typeid(IIronSource), "IronSource", MakeFactory<Internal::IronSource>()},
        {typeid(IUnityAds), "UnityAds", MakeFactory<Internal::UnityAds>()},
    };
    std::unique_ptr<Internal::IPluginManagerImpl> impl;
    std::map<std::type_index, std::shared_ptr<IPlugin>> plugins;
    std::shared_ptr<Logger> logger;
    std::unique_ptr<Internal::MessageBridge> bridge;
    Stage::Host* host = nullptr;
};

ManagerState& State()
{
    static ManagerState state;
    return state;
}
} // namespace

void PluginManager::InitializePlugins(Stage::Host& host, Internal::INativeHalf& nativeHalf)
{
    auto& s = State();
    // Checked before anything changes, so a second start leaves the running one untouched.
    // Shutdown resets the bridge, after which a new start is accepted.
    if (s.bridge) throw std::logic_error("Kivo: PluginManager.InitializePlugins runs once");
    s.host = &host;
    // An impl left over from a start that threw before the bridge was made is used again.
    if (!s.impl) s.impl = nativeHalf.CreatePluginManagerImpl();
    s.logger = std::make_shared<Logger>("kivo-x", LogLevel::Verbose);
    s.impl->InitializePlugins(Version);
    // The callback holds the native half by reference, so the half must outlive any use of it by
    // the bridge.
    s.bridge = std::make_unique<Internal::MessageBridge>([&nativeHalf](Internal::NativeCallback callCpp) {
        return nativeHalf.CreateMessageBridgeImpl(std::move(callCpp));
    });
    // Must come before the next step, which needs the dispatcher's scene object.
    Thread::Initialize(host, nativeHalf);
    // On the library's own scene object, which lives as long as the library.
    Thread::Dispatcher()->GetGameObject().AddComponent<Internal::MediationLifecycle>();
    Platform::Initialize(*s.bridge);
}

void PluginManager::Shutdown()
{
    // The draining check comes before any teardown, so when it throws the library is still fully
    // running.
    auto& s = State();
    // Inside a main-thread action the drain holds the queue's monitor: the native half, waiting for
    // its deliveries in flight before the bridge goes, would wait for that drain, and the drain for it.
    if (auto* dispatcher = Thread::Dispatcher(); dispatcher != nullptr && dispatcher->SharedQueue()->Draining())
        throw std::logic_error(
            "Kivo: PluginManager.Shutdown cannot run inside one of the library's main-thread actions");
    // Plug-ins and the ads they made first: they deregister their handlers from the bridge.
    s.plugins.clear();
    // Platform's implementation was built on the bridge, so it goes before the bridge does.
    Platform::Shutdown();
    Thread::Shutdown();
    s.bridge.reset();
    s.logger.reset();
    s.impl.reset();
    s.host = nullptr;
    Internal::MediationManager::Reset();
}

bool PluginManager::IsInitialized() { return State().bridge != nullptr; }

Internal::MessageBridge& PluginManager::Bridge()
{
    auto& s = State();
    if (!s.bridge) throw std::logic_error("Kivo: the message bridge exists only after InitializePlugins");
    return *s.bridge;
}

Stage::Host* PluginManager::LibraryHost() { return State().host; }

// Returns a reference to the manager's own pointer, which is empty before the start and after
// Shutdown; copy it to keep the logger.
const std::shared_ptr<Logger>& PluginManager::PluginLogger() { return State().logger; }

// Asking twice for the same interface gives the same object until its destroyer or Shutdown
// removes it. A type that is not in the table throws std::out_of_range.
std::shared_ptr<IPlugin> PluginManager::CreatePlugin(std::type_index type)
{
    auto& s = State();
    if (const auto it = s.plugins.find(type); it != s.plugins.end()) return it->second;
    const PluginInfo* info = nullptr;
    for (const auto& entry : s.pluginInfo)
        if (entry.type == type) info = &entry;
    if (info == nullptr) throw std::out_of_range(std::string("The given key was not present: ") + type.name());
    // Throws when the library is not started, and so also guards s.impl below, which is set
    // whenever the bridge is.
    auto& bridge = Bridge();
    const std::string name = info->name;
    // The native manager hears the name before the factory runs, so before the plug-in's
    // constructor registers any handlers.
    s.impl->AddPlugin(name);
    // Captures copies and looks the state up when it runs, since Shutdown may have reset impl by
    // then.
    auto destroyer = [type, name] {
        auto& state = State();
        if (state.impl) state.impl->RemovePlugin(name);
        // Kept alive until the end of this call: a plug-in may be what runs it.
        auto plugin = state.plugins[type];
        // The lookup above adds an empty entry if the type was already gone, and this removes it
        // again. The next CreatePlugin then builds a new object.
        state.plugins.erase(type);
    };
    auto plugin = info->factory(bridge, s.logger, destroyer);
    // Stored only once the factory has returned, so a constructor that throws leaves no entry
    // behind.
    s.plugins[type] = plugin;
    return plugin;
}

} // namespace Kivo
