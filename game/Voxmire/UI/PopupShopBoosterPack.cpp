/*
 * Sells one potion, either for coins or for a rewarded video. The template sets name and cost
 * first; Start then shows the cost and turns the name into the Booster value that both purchases
 * use. Both ways end in Activate and the same analytics, but only the coin purchase changes the
 * balance and announces it.
 */
#include "game/Voxmire/UI/PopupShopBoosterPack.h"

#include "game/Engine/Controller/ControllerBooster.h"
#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Defines::Booster;
using namespace Engine::Managers;

namespace
{
void Activate(Booster booster)
{
    // Looked up at each activation, so a video that ends later finds the controller registered at
    // that time.
    if (auto* controller = Fetch<Engine::Controller::ControllerBooster>())
        controller->ActiveBooster(booster);
    else
        Stage::Log::Warning("there is no booster controller here: the potion takes no effect");
}
} // namespace

// Matches the exact lower-case names only. A new potion needs a line here before the shop's
// content can name it.
std::optional<Booster> PopupShopBoosterPack::ParseBooster(std::string_view name)
{
    if (name == "potion_of_healing") return Booster::potion_of_healing;
    if (name == "potion_of_strength") return Booster::potion_of_strength;
    if (name == "potion_of_night_vision") return Booster::potion_of_night_vision;
    return std::nullopt;
}

void PopupShopBoosterPack::Start()
{
    if (_txtCost != nullptr) _txtCost->text = std::to_string(_cost);
    if (const auto parsed = ParseBooster(_boosterName))
        _booster = *parsed;
    else
    {
        Stage::Log::Error("my log: Cannot parse " + _boosterName);
        // The fallback sets only the effect; _boosterName keeps the text from the content, and
        // analytics report that.
        _booster = Booster::potion_of_healing;
    }
}

void PopupShopBoosterPack::OnButtonBuyByCoin()
{
    auto* data = Fetch<Managers::ManagerData>();
    if (data == nullptr) return;
    // An exact balance is enough: 50 coins buy a potion costing 50 and leave 0, while 49 lead to
    // the confirm.
    if (data->coin >= _cost)
    {
        data->coin -= _cost;
        Activate(_booster);
        // Sent after the deduction, because listeners such as PopupVictory::RefreshCoin read the
        // balance from the data manager when called.
        if (auto* events = Fetch<Engine::Manager::ManagerEvent>())
            events->DispatcherListener(Engine::Manager::MyEventID::UpdateCoin);
        ManagerFirebase::TrackSoftCurrencySink(category::popup_shop_booster, sink_type::sink_coins, _cost);
        ManagerFirebase::TrackSoftCurrencySource(category::popup_shop_booster, source_type::source_booster, 1);
        ManagerFirebase::TrackBooster(category::popup_shop_booster, _boosterName);
        return;
    }
    // Accepting opens the coin shop and declining does nothing. The potion is not bought
    // afterwards by itself; the player has to press the button again.
    PopupConfirm::GetInstance()->Show(
        PopupConfirm::OutOfCoinText, [] { PopupShop::GetInstance()->Show(nullptr); }, [] {}, nullptr, true);
}

void PopupShopBoosterPack::OnButtonBuyByRewardedAd()
{
    auto* ads = Fetch<ManagerAdmob>();
    if (ads == nullptr) return;
    // Copied so that the reward callback uses no member of this entry, which may be gone when the
    // video ends.
    const Booster booster = _booster;
    const std::string name = _boosterName;
    ads->ShowVideoReward(
        category::popup_shop_booster,
        [booster, name] {
            Activate(booster);
            ManagerFirebase::TrackSoftCurrencySink(category::popup_shop_booster, sink_type::sink_rewarded_ad, 1);
            ManagerFirebase::TrackSoftCurrencySource(category::popup_shop_booster, source_type::source_booster, 1);
            ManagerFirebase::TrackBooster(category::popup_shop_booster, name);
        },
        nullptr);
}

} // namespace Voxmire::UI
