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

std::vector<std::shared_ptr<void>>& ServiceLocator::Owned()
{
    static std::vector<std::shared_ptr<void>> owned;
    return owned;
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
