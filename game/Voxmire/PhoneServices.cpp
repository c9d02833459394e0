#include "game/Voxmire/PhoneServices.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/phone/DesktopStore.h"
#include "platform/stage/Log.h"
#include "platform/stage/Resources.h"

namespace Voxmire
{
using Engine::Manager::ServiceLocator;

namespace
{
Phone::StoreProfile StoreCatalogue()
{
    const auto text = Stage::Resources::LoadText("Data/store_desktop");
    std::optional<Phone::StoreProfile> profile;
    if (text) profile = Phone::StoreProfile::Parse(*text);
    if (!profile)
    {
        Stage::Log::Error("the store's catalogue Data/store_desktop could not be read; the store sells nothing");
        return {};
    }
    return *profile;
}
} // namespace

PhoneServices::PhoneServices(Stage::Host& host, const std::filesystem::path& dataDir)
    : _store(std::make_unique<Phone::DesktopStore>(host, StoreCatalogue(), dataDir / "store.json")),
      _analytics(std::make_unique<Phone::DesktopAnalytics>(host, dataDir / "analytics.jsonl"))
{
}

PhoneServices::~PhoneServices() = default;

void PhoneServices::Register(Kivo::Internal::INativeHalf* nativeHalf)
{
    ServiceLocator::AddService<Phone::IStore>(_store.get());
    ServiceLocator::AddService<Phone::IAnalytics>(_analytics.get());
    if (nativeHalf != nullptr) ServiceLocator::AddService<Kivo::Internal::INativeHalf>(nativeHalf);
}

} // namespace Voxmire
