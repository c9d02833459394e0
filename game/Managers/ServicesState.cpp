/*
 * Collects the current condition of the services into one JSON object and puts it under "services"
 * in the snapshot. Each section is looked up on its own and left out when its service or object is
 * not there, so the function works in any scene. A reader must therefore take a missing section as
 * "not present", not as zero or false.
 */
#include "game/Managers/ServicesState.h"

#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Manager/ManagerAudio.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/World/Sun.h"
#include "kivo/Runtime/Kivo/IAdsManager.h"
#include "platform/phone/DesktopStore.h"
#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Light.h"
#include "platform/stage/scene/Scene.h"
#include "platform/stage/scene/SceneManager.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Managers
{
using Engine::Manager::ServiceLocator;

namespace
{
// Checks before asking, so a missing service comes back as null for the caller to test.
template <class T> T* Find() { return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr; }

std::string_view BoosterName(Engine::Defines::Booster b)
{
    switch (b)
    {
    case Engine::Defines::Booster::potion_of_healing: return "potion_of_healing";
    case Engine::Defines::Booster::potion_of_strength: return "potion_of_strength";
    case Engine::Defines::Booster::potion_of_night_vision: return "potion_of_night_vision";
    }
    // Reached only by a value outside the three cases; several such values would share this one
    // key.
    return "unknown";
}
} // namespace

void AddServicesToState(Stage::Json& state)
{
    Stage::Json services = Stage::Json::object();
    auto* host = Stage::Host::Current();
    if (host != nullptr) services["timeScale"] = host->GetTime().timeScale;
    if (auto* boosters = Find<Engine::Controller::ControllerBooster>())
    {
        Stage::Json left = Stage::Json::object();
        Stage::Json active = Stage::Json::object();
        // This object holds just the boosters the controller lists as activated, while the active
        // object below has an entry for all three, true or false.
        for (const auto& [booster, seconds] : boosters->Activated()) left[std::string(BoosterName(booster))] = seconds;
        for (auto b : {Engine::Defines::Booster::potion_of_healing, Engine::Defines::Booster::potion_of_strength,
                       Engine::Defines::Booster::potion_of_night_vision})
            active[std::string(BoosterName(b))] = boosters->IsBoosterActivating(b);
        services["boosters"] = {{"left", left}, {"active", active}};
    }
    // The sun is found by its scene object's name, not through the registry, so renaming that
    // object would drop this section.
    if (host != nullptr)
        if (auto* sunObject = host->Scenes().Find("Directional Light"))
            if (auto* sun = sunObject->GetComponent<World::Sun>(); sun != nullptr && sun->Light() != nullptr)
            {
                const auto c = sun->Light()->color;
                services["sun"] = {c.r, c.g, c.b};
            }
    if (auto* iap = Find<Engine::Manager::ManagerIAP>())
    {
        Stage::Json prices = Stage::Json::object();
        for (const char* id : Engine::Manager::IAPIds::All) prices[id] = iap->GetProductPriceFromStore(id);
        Stage::Json store = {{"initialized", iap->IsInitialized()}, {"prices", prices}};
        // The dialogue and the unfinished purchases are read from the desktop store; with another
        // store, or none, the cast gives null and both keys are left out.
        auto* desktop = dynamic_cast<Phone::DesktopStore*>(Find<Phone::IStore>());
        if (desktop != nullptr)
        {
            const auto& d = desktop->Dialogue();
            // Null here means no dialogue is open, unlike a missing key, which means no desktop
            // store.
            store["dialogue"] = d ? Stage::Json{{"productId", d->productId}, {"title", d->title}, {"price", d->price}}
                                  : Stage::Json(nullptr);
            store["unfinished"] = desktop->Unfinished().size();
        }
        services["store"] = std::move(store);
    }
    if (auto* admob = Find<Engine::Managers::ManagerAdmob>(); admob != nullptr && admob->_adsManager)
        services["ads"] = {{"interstitialLoaded", admob->_adsManager->InterstitialAd()->IsLoaded()},
                           {"rewardedLoaded", admob->_adsManager->RewardedAd()->IsLoaded()}};
    if (auto* audio = Find<Engine::Manager::ManagerAudio>())
    {
        // A channel is busy while its own object is active. Empty slots are skipped here but still
        // count in channels: with 8 slots, one empty and 3 active, channels is 8 and busyChannels
        // is 3.
        int busy = 0;
        for (const auto& c : audio->spatialSfxSources)
            if (c && c->GetGameObject().ActiveSelf()) ++busy;
        services["audio"] = {{"audioVolume", audio->audioVolume},
                             {"musicVolume", audio->musicVolume},
                             {"channels", audio->spatialSfxSources.size()},
                             {"busyChannels", busy},
                             {"music", audio->MusicSource() && audio->MusicSource()->IsPlaying()}};
    }
    state["services"] = std::move(services);
}

} // namespace Managers
