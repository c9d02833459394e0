// The game's services: staging the native ad networks (a profile of the
// desktop's native half) and the store, answering the store's purchase
// dialogue, buying a coin pack and watching an ad the way the shop and the
// popups will (until those screens exist), activating a booster, and the
// analytics events recorded since the last call.
#include "app/sim/Command.h"
#include "app/sim/Sim.h"
#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/CoinPacks.h"
#include "game/Engine/Manager/IAPIds.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/GameApp.h"
#include "game/Voxmire/PhoneServices.h"
#include "platform/phone/DesktopAnalytics.h"
#include "platform/phone/DesktopStore.h"
#include "platform/phone/NativeHost.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/storage/JsonCodec.h"

namespace Voxmire
{
using Engine::Manager::ServiceLocator;
using namespace Engine::Managers;

namespace
{
// Turns a service that is unregistered, or registered as null, into a CommandError. `what`
// completes the sentence "there is no ... yet".
template <class T> T& Require(const char* what)
{
    if (!ServiceLocator::ServiceAvailable<T>() || ServiceLocator::GetService<T>() == nullptr)
        throw CommandError(std::string("there is no ") + what + " yet");
    return *ServiceLocator::GetService<T>();
}

// With no dialogue up the result is a JSON null, so the answer keeps its "dialogue" field either
// way.
Stage::Json Dialogue(const Phone::DesktopStore& store)
{
    const auto& d = store.Dialogue();
    if (!d) return nullptr;
    return {{"productId", d->productId}, {"title", d->title}, {"price", d->price}};
}

// The cast gives null when the game runs on another native half, and the command is then refused.
// The profile goes back to text because Parse reads text, and it is set only once parsed, so a bad
// one leaves the former profile in place.
Stage::Json Ads(Sim& sim, const Fields& in)
{
    auto native = std::dynamic_pointer_cast<Phone::NativeHost>(sim.Game().NativeHalf());
    if (!native) throw CommandError("the native half is not the desktop's: its networks cannot be staged");
    auto profile = Phone::NativeProfile::Parse(in.Object("profile").dump());
    if (!profile) throw CommandError("field \"profile\" is not a native profile");
    native->SetProfile(std::move(*profile));
    return Ok();
}

// One line may stage a profile and answer a dialogue, in that order; with neither field the
// command just reports the dialogue. A profile staged here stays staged even if the answer is then
// refused.
Stage::Json Store(Sim& sim, const Fields& in)
{
    auto& phone = sim.Game().Phone();
    if (in.Has("profile") && !phone.StageStore(in.Object("profile").dump()))
        throw CommandError("field \"profile\" is not a store profile");
    Stage::Json result = Ok();
    if (in.Has("answer"))
    {
        // A name added to this list must also be known to StoreAnswerFromName, because its result
        // is dereferenced straight away.
        const auto answer =
            Phone::StoreAnswerFromName(in.Choice("answer", {"bought", "canceled", "failed", "already_pending"}));
        // Taken before Answer changes the store's state, so "answered" describes the dialogue that
        // was up, while "dialogue" below is read afresh afterwards.
        const auto asked = Dialogue(phone.Store());
        if (!phone.Store().Answer(*answer)) throw CommandError("the store shows no purchase dialogue");
        result["answered"] = asked;
    }
    result["dialogue"] = Dialogue(phone.Store());
    return result;
}

// What a paid entry of the coin shop does: the purchase, then its coins and analytics, or the failure's.
Stage::Json Buy(Sim& sim, const Fields& in)
{
    // Packs are numbered from 1 and the table from 0: pack 3 reads All[2].
    const std::string id = Engine::Manager::IAPIds::All[static_cast<std::size_t>(in.Whole("pack", 1, 5) - 1)];
    auto& iap = Require<Engine::Manager::ManagerIAP>("store manager");
    // An id without an entry among the coin packs counts as 0 coins.
    const int amount = Engine::Manager::CoinPacks::Load().Amount(id).value_or(0);
    // The callbacks hold copies of the id and the amount, since they may run after this command
    // has returned, when a later "store" line answers the dialogue. For the same reason they look
    // their services up when they run.
    iap.BuyProduct(
        id,
        [id, amount] {
            auto& data = Require<::Managers::ManagerData>("player data");
            data.coin += amount;
            // Raised after the coins are added, so that a listener reading the balance gets the
            // new one.
            Require<Engine::Manager::ManagerEvent>("event hub").DispatcherListener(Engine::Manager::MyEventID::UpdateCoin);
            ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_done, id);
            ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_done, amount);
        },
        [id, amount] {
            Stage::Log::Info("runner: the coin shop would say \"In App purchase failed, try again later.\"");
            ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_error, id);
            // The amount tracked here is what the pack would have given; no coins are added on
            // this path.
            ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_error, amount);
        });
    Stage::Json result = Ok();
    // Price and dialogue are read after the purchase was asked for, so the caller sees what it has
    // to answer next.
    result["price"] = iap.GetProductPriceFromStore(id);
    result["dialogue"] = Dialogue(sim.Game().Phone().Store());
    return result;
}

// Without the field the ad counts as shown from gameplay.
category Category(const Fields& in)
{
    if (!in.Has("category")) return category::scene_gameplay;
    const std::string name = in.Choice("category", {"scene_home", "scene_gameplay", "popup_settings", "popup_victory",
                                                    "popup_continue", "popup_shop", "popup_shop_booster"});
    // Finds the value by comparing texts, so the enum must run without gaps from 0 and end with
    // popup_shop_booster; a value added after that one would not be reached.
    for (int i = 0; i <= static_cast<int>(category::popup_shop_booster); ++i)
        if (ToString(static_cast<category>(i)) == name) return static_cast<category>(i);
    return category::scene_gameplay;
}

// An ok means that the ad was asked for, not that it was watched. The callbacks only write log
// lines, so how it ended is read with the "log" command.
Stage::Json ShowAd(Sim&, const Fields& in)
{
    const std::string format = in.Choice("format", {"interstitial", "rewarded"});
    const auto where = Category(in);
    auto& admob = Require<ManagerAdmob>("ads manager");
    if (format == "interstitial")
        admob.ShowInterstitial(where, [] { Stage::Log::Info("runner: the interstitial closed"); });
    else
        admob.ShowVideoReward(
            where, [] { Stage::Log::Info("runner: the rewarded video earned its reward"); },
            [] { Stage::Log::Info("runner: the player pressed OK on the no-ad message"); });
    return Ok();
}

Stage::Json ActivateBooster(Sim&, const Fields& in)
{
    using Engine::Defines::Booster;
    const std::string name = in.Choice("booster", {"potion_of_healing", "potion_of_strength", "potion_of_night_vision"});
    // Choice has refused every other name, so the last branch can only mean night vision. A name
    // added to the list needs its own branch here, or it would activate that potion.
    const Booster booster = name == "potion_of_healing"    ? Booster::potion_of_healing
                            : name == "potion_of_strength" ? Booster::potion_of_strength
                                                           : Booster::potion_of_night_vision;
    if (!ServiceLocator::ServiceAvailable<Engine::Controller::ControllerBooster>())
        throw CommandError("there is no booster controller: start or continue a game first");
    ServiceLocator::GetService<Engine::Controller::ControllerBooster>()->ActiveBooster(booster);
    return Ok();
}

Stage::Json Events(Sim& sim, const Fields&)
{
    Stage::Json events = Stage::Json::array();
    // Each event is written as a JSON line and parsed back, so the answer nests real objects
    // rather than quoted text.
    for (const auto& e : sim.Game().Phone().Analytics().Take())
        events.push_back(Stage::Json::parse(Phone::DesktopAnalytics::ToJsonLine(e)));
    Stage::Json result = Ok();
    result["events"] = std::move(events);
    return result;
}
} // namespace

std::span<const Command> ServicesCommands()
{
    // "buy" opens a purchase and "store" answers it, so a scripted purchase takes both lines.
    static const std::vector<Command> commands{
        {"ads", {"profile"}, Ads},
        {"store", {"answer", "profile"}, Store},
        {"buy", {"pack"}, Buy},
        {"show_ad", {"format", "category"}, ShowAd},
        {"booster", {"booster"}, ActivateBooster},
        {"events", {}, Events},
    };
    return commands;
}

} // namespace Voxmire
