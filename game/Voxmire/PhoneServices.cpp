/*
 * Builds the desktop's store, analytics and link opener for one host and puts them in the service
 * registry. The packaged catalogue text is loaded once and kept, because both the first store
 * profile and each later staging are parsed from it. The registry receives plain pointers while
 * this object keeps ownership, so it has to outlive their use.
 */
#include "game/Voxmire/PhoneServices.h"

#include "game/Engine/Manager/ServiceLocator.h"
#include "kivo/Runtime/Kivo/INativeHalf.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/phone/DesktopStore.h"
#include "platform/phone/DesktopUrlOpener.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/Resources.h"

namespace Voxmire
{
using Engine::Manager::ServiceLocator;

namespace
{
std::string CatalogueText() { return Stage::Resources::LoadText("Data/store_desktop").value_or("{}"); }

Phone::StoreProfile StoreCatalogue(const std::string& text)
{
    // A profile that parses but lists no products is logged like an unreadable one, yet still
    // returned with its other settings.
    auto profile = Phone::StoreProfile::Parse(text);
    if (!profile || profile->products.empty())
    {
        Stage::Log::Error("the store's catalogue Data/store_desktop could not be read; the store sells nothing");
        return profile.value_or(Phone::StoreProfile{});
    }
    return *profile;
}
} // namespace

// The catalogue member is declared before the store, so its text is ready when the store's profile
// is parsed from it.
PhoneServices::PhoneServices(Stage::Host& host, const std::filesystem::path& dataDir)
    : _catalogue(CatalogueText()),
      _store(std::make_unique<Phone::DesktopStore>(host, StoreCatalogue(_catalogue), dataDir / "store.json")),
      _analytics(std::make_unique<Phone::DesktopAnalytics>(host, dataDir / "analytics.jsonl")),
      _urlOpener(std::make_unique<Phone::DesktopUrlOpener>())
{
}

PhoneServices::~PhoneServices() = default;

bool PhoneServices::StageStore(std::string_view patch)
{
    // Each staging starts again from the packaged text, so patches do not add up: a second one
    // replaces the first.
    auto base = Stage::ParseJson(_catalogue, "Data/store_desktop");
    const auto change = Stage::ParseJson(patch, "the store's staging");
    if (!base || !base->is_object()) base = Stage::Json::object();
    if (!change || !change->is_object())
    {
        Stage::Log::Warning("the store's staging is a JSON object; nothing changed");
        return false;
    }
    base->merge_patch(*change);
    auto profile = Phone::StoreProfile::Parse(base->dump());
    if (!profile) return false;
    _store->SetProfile(std::move(*profile));
    return true;
}

void PhoneServices::Register(Kivo::Internal::INativeHalf* nativeHalf)
{
    ServiceLocator::AddService<Phone::IStore>(_store.get());
    ServiceLocator::AddService<Phone::IAnalytics>(_analytics.get());
    ServiceLocator::AddService<Phone::IUrlOpener>(_urlOpener.get());
    if (nativeHalf != nullptr) ServiceLocator::AddService<Kivo::Internal::INativeHalf>(nativeHalf);
}

} // namespace Voxmire
