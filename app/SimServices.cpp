#include "app/SimServices.h"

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
#include "platform/stage/Log.h"

#include <stdexcept>

namespace Voxmire
{
using Engine::Manager::ServiceLocator;
using namespace Engine::Managers;

namespace
{
struct ServicesError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

Stage::Json Ok() { return Stage::Json{{"ok", true}}; }

template <class T> T& Require(const char* what)
{
    if (!ServiceLocator::ServiceAvailable<T>() || ServiceLocator::GetService<T>() == nullptr)
        throw ServicesError(std::string("there is no ") + what + " yet");
    return *ServiceLocator::GetService<T>();
}

const Stage::Json& Field(const Stage::Json& command, const char* name)
{
    auto it = command.find(name);
    if (it == command.end()) throw ServicesError(std::string("missing field \"") + name + "\"");
    return *it;
}

std::string Text(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_string()) throw ServicesError(std::string("field \"") + name + "\" must be a string");
    return v.get<std::string>();
}

const Stage::Json& Object(const Stage::Json& command, const char* name)
{
    const auto& v = Field(command, name);
    if (!v.is_object()) throw ServicesError(std::string("field \"") + name + "\" must be a JSON object");
    return v;
}

category Category(const Stage::Json& command)
{
    if (!command.contains("category")) return category::scene_gameplay;
    const std::string name = Text(command, "category");
    for (int i = 0; i <= static_cast<int>(category::popup_shop_booster); ++i)
        if (ToString(static_cast<category>(i)) == name) return static_cast<category>(i);
    throw ServicesError("unknown category \"" + name + "\"");
}

// A coin pack by its product id or its number (1 to 5).
std::string Product(const Stage::Json& command)
{
    const auto& v = Field(command, "pack");
    if (v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 5)
        return Engine::Manager::IAPIds::All[static_cast<std::size_t>(v.get<long long>() - 1)];
    if (v.is_string())
        for (const char* id : Engine::Manager::IAPIds::All)
            if (v.get<std::string>() == id) return id;
    throw ServicesError("field \"pack\" must be 1 to 5 or a coin pack's product id");
}

Stage::Json Dialogue(const Phone::DesktopStore& store)
{
    const auto& d = store.Dialogue();
    if (!d) return nullptr;
    return {{"productId", d->productId}, {"title", d->title}, {"price", d->price}};
}

Stage::Json Ads(GameApp& game, const Stage::Json& command)
{
    auto native = std::dynamic_pointer_cast<Phone::NativeHost>(game.NativeHalf());
    if (!native) throw ServicesError("the native half is not the desktop's: its networks cannot be staged");
    auto profile = Phone::NativeProfile::Parse(Object(command, "profile").dump());
    if (!profile) throw ServicesError("field \"profile\" is not a native profile");
    native->SetProfile(std::move(*profile));
    return Ok();
}

Stage::Json Store(GameApp& game, const Stage::Json& command)
{
    auto& store = game.Phone().Store();
    if (command.contains("profile") && !game.Phone().StageStore(Object(command, "profile").dump()))
        throw ServicesError("field \"profile\" is not a store profile");
    Stage::Json result = Ok();
    if (command.contains("answer"))
    {
        const std::string name = Text(command, "answer");
        const auto answer = Phone::StoreAnswerFromName(name);
        if (!answer) throw ServicesError("field \"answer\" must be bought, canceled, failed or already_pending");
        const auto asked = Dialogue(store);
        if (!store.Answer(*answer)) throw ServicesError("the store shows no purchase dialogue");
        result["answered"] = asked;
    }
    result["dialogue"] = Dialogue(store);
    return result;
}

// What a paid entry of the coin shop does: the purchase, then its coins and analytics, or the failure's.
Stage::Json Buy(GameApp& game, const Stage::Json& command)
{
    const std::string id = Product(command);
    auto& iap = Require<Engine::Manager::ManagerIAP>("store manager");
    const int amount = Engine::Manager::CoinPacks::Load().Amount(id).value_or(0);
    iap.BuyProduct(
        id,
        [id, amount] {
            auto& data = Require<::Managers::ManagerData>("player data");
            data.coin += amount;
            Require<Engine::Manager::ManagerEvent>("event hub").DispatcherListener(Engine::Manager::MyEventID::UpdateCoin);
            ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_done, id);
            ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_done, amount);
        },
        [id, amount] {
            Stage::Log::Info("runner: the coin shop would say \"In App purchase failed, try again later.\"");
            ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_error, id);
            ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_error, amount);
        });
    Stage::Json result = Ok();
    result["price"] = iap.GetProductPriceFromStore(id);
    result["dialogue"] = Dialogue(game.Phone().Store());
    return result;
}

Stage::Json ShowAd(GameApp&, const Stage::Json& command)
{
    const std::string format = Text(command, "format");
    const auto where = Category(command);
    auto& admob = Require<ManagerAdmob>("ads manager");
    if (format == "interstitial")
        admob.ShowInterstitial(where, [] { Stage::Log::Info("runner: the interstitial closed"); });
    else if (format == "rewarded")
        admob.ShowVideoReward(
            where, [] { Stage::Log::Info("runner: the rewarded video earned its reward"); },
            [] { Stage::Log::Info("runner: the player pressed OK on the no-ad message"); });
    else
        throw ServicesError("field \"format\" must be interstitial or rewarded");
    return Ok();
}

Stage::Json ActivateBooster(GameApp&, const Stage::Json& command)
{
    const std::string name = Text(command, "booster");
    using Engine::Defines::Booster;
    std::optional<Booster> booster;
    if (name == "potion_of_healing") booster = Booster::potion_of_healing;
    if (name == "potion_of_strength") booster = Booster::potion_of_strength;
    if (name == "potion_of_night_vision") booster = Booster::potion_of_night_vision;
    if (!booster) throw ServicesError("unknown booster \"" + name + "\"");
    if (!ServiceLocator::ServiceAvailable<Engine::Controller::ControllerBooster>())
        throw ServicesError("there is no booster controller: start or continue a game first");
    ServiceLocator::GetService<Engine::Controller::ControllerBooster>()->ActiveBooster(*booster);
    return Ok();
}

Stage::Json Events(GameApp& game)
{
    Stage::Json events = Stage::Json::array();
    for (const auto& e : game.Phone().Analytics().Take())
        events.push_back(Stage::Json::parse(Phone::DesktopAnalytics::ToJsonLine(e)));
    Stage::Json result = Ok();
    result["events"] = std::move(events);
    return result;
}
} // namespace

std::optional<Stage::Json> DispatchServices(GameApp& game, const std::string& cmd, const Stage::Json& command)
{
    try
    {
        if (cmd == "ads") return Ads(game, command);
        if (cmd == "store") return Store(game, command);
        if (cmd == "buy") return Buy(game, command);
        if (cmd == "show_ad") return ShowAd(game, command);
        if (cmd == "booster") return ActivateBooster(game, command);
        if (cmd == "events") return Events(game);
    }
    catch (const ServicesError& e)
    {
        return Stage::Json{{"ok", false}, {"error", e.what()}};
    }
    return std::nullopt;
}

} // namespace Voxmire
