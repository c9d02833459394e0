#include "game/Engine/Manager/ServiceLocator.h"

#include "game/Engine/Manager/ManagerCraft.h"
#include "game/Engine/Manager/ManagerCraftQuick.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerInventory.h"
#include "game/Engine/Manager/ManagerPoolSimple.h"
#include "game/Managers/ManagerData.h"
#include "platform/stage/core/Log.h"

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

void ServiceLocator::WarnAlreadyAdded() { Stage::Log::Warning("Service already added."); }

template <class T> T* ServiceLocator::CreateManager()
{
    auto manager = std::make_shared<T>();
    Owned().push_back(manager);
    T* registered = AddService<T>(manager.get());
    if constexpr (std::is_base_of_v<IManager, T>) registered->Initialize();
    return registered;
}

void ServiceLocator::Initialize()
{
    if (_initialized)
    {
        Stage::Log::Warning("Service locator already initialize.");
        return;
    }
    _initialized = true;

    // The fixed order: a manager's Initialize may use only the managers above it.
    // ManagerIAP comes first as it lands.
    CreateManager<ManagerInventory>();
    CreateManager<Managers::ManagerData>();
    CreateManager<ManagerEvent>();
    CreateManager<ManagerCraft>();
    CreateManager<ManagerCraftQuick>();
    CreateManager<ManagerPoolSimple>();
    // ManagerAudio, ManagerAdmob, ManagerAdjust, ManagerFirebase
}

void ServiceLocator::Reset()
{
    Services().clear();
    // Destroy in reverse creation order: later managers may refer to earlier ones.
    auto& owned = Owned();
    while (!owned.empty()) owned.pop_back();
    _initialized = false;
}

} // namespace Engine::Manager
