#include "game/Engine/Manager/ServiceLocator.h"

#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Engine/Managers/ManagerAdjust.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "kivo/Runtime/Kivo/PluginManager.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/core/Log.h"

#include <type_traits>

namespace Engine::Manager
{

std::unordered_map<std::type_index, void*>& ServiceLocator::Services()
{
    static std::unordered_map<std::type_index, void*> services;
    return services;
}

namespace
{
// The managers the registry made. At process exit they go in reverse creation order, as Reset
// destroys them: a later manager may still refer to an earlier one in its destructor.
struct OwnedManagers
{
    std::vector<std::shared_ptr<void>> list;
    ~OwnedManagers()
    {
        while (!list.empty()) list.pop_back();
    }
};
} // namespace

std::vector<std::shared_ptr<void>>& ServiceLocator::Owned()
{
    static OwnedManagers owned;
    return owned.list;
}

std::vector<StartUpStep>& ServiceLocator::StartUpSteps()
{
    static std::vector<StartUpStep> steps;
    return steps;
}

void ServiceLocator::WarnAlreadyAdded() { Stage::Log::Warning("Service already added."); }

template <class T> T* ServiceLocator::CreateManager()
{
    // A manager that works on the host (its scene objects, the time scale) is handed the registry's.
    std::shared_ptr<T> manager;
    if constexpr (std::is_constructible_v<T, Stage::Host&>)
        manager = std::make_shared<T>(*_host);
    else
        manager = std::make_shared<T>();
    Owned().push_back(manager);
    T* registered = AddService<T>(manager.get());
    StartUpSteps().push_back({std::string(detail::TypeName<T>()), {}});
    if constexpr (std::is_base_of_v<IManager, T>)
    {
        _initializing = true;
        try
        {
            registered->Initialize();
        }
        catch (...)
        {
            _initializing = false;
            throw;
        }
        _initializing = false;
    }
    return registered;
}

void ServiceLocator::Initialize(Stage::Host& host)
{
    if (_initialized)
    {
        Stage::Log::Warning("Service locator already initialize.");
        return;
    }
    _initialized = true;
    _host = &host;

    // The services library first: the ads, analytics and attribution managers make plug-ins through it.
    StartPlugins();

    // The fixed order: a manager's Initialize may use only the managers above it.
    CreateManager<ManagerIAP>();
    CreateManager<ManagerInventory>();
    CreateManager<::Managers::ManagerData>();
    CreateManager<ManagerEvent>();
    CreateManager<ManagerCraft>();
    CreateManager<ManagerCraftQuick>();
    CreateManager<ManagerPoolSimple>();
    CreateManager<ManagerAudio>();
    CreateManager<Engine::Managers::ManagerAdmob>();
    CreateManager<Engine::Managers::ManagerAdjust>();
    CreateManager<Engine::Managers::ManagerFirebase>();
}

void ServiceLocator::StartPlugins()
{
    using Kivo::Internal::INativeHalf;
    Stage::Host* host = _host;
    INativeHalf* native = ServiceAvailable<INativeHalf>() ? GetService<INativeHalf>() : nullptr;
    if (host == nullptr || native == nullptr)
    {
        Stage::Log::Warning("the services library is not started: this process has no native half");
        return;
    }
    if (Kivo::PluginManager::IsInitialized())
    {
        Stage::Log::Warning("the services library was already started; it is left as it is");
        return;
    }
    Kivo::PluginManager::InitializePlugins(*host, *native);
    _startedPlugins = true;
    StartUpSteps().push_back({"PluginManager.InitializePlugins", {}});
}

void ServiceLocator::ReleaseManagers()
{
    Services().clear();
    // Destroy in reverse creation order: later managers may refer to earlier ones.
    auto& owned = Owned();
    while (!owned.empty()) owned.pop_back();
}

void ServiceLocator::Reset()
{
    ReleaseManagers();
    // The library goes after the managers, which hold its ads and plug-ins.
    if (_startedPlugins && Kivo::PluginManager::IsInitialized()) Kivo::PluginManager::Shutdown();
    _startedPlugins = false;
    _initialized = false;
    _host = nullptr;
    StartUpSteps().clear();
}

} // namespace Engine::Manager
