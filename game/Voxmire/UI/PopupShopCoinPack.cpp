/*
 * Runs one coin pack, paid through the store or earned with a video. The purchase callbacks carry
 * copies of the product ID and amount into free functions, so they need no living entry. Coins
 * from either way arrive through Credit, which changes the balance and then tells the listeners.
 * The store's price is fetched by Start and again at later enables.
 */
#include "game/Voxmire/UI/PopupShopCoinPack.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Manager/ManagerIAP.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using namespace Engine::Managers;

namespace
{
void Credit(int coins)
{
    auto* data = Fetch<Managers::ManagerData>();
    if (data == nullptr) return;
    // The balance changes before the event goes out, since listeners fetch it from the data
    // manager. Without a data manager nothing is credited or announced.
    data->coin += coins;
    if (auto* events = Fetch<Engine::Manager::ManagerEvent>())
        events->DispatcherListener(Engine::Manager::MyEventID::UpdateCoin);
}

// The store's success answer lands here: coins first, then one analytics event by product and one
// by amount.
void Bought(const std::string& productID, int amount)
{
    Credit(amount);
    ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_done, productID);
    ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_done, amount);
}

// Mirrors Bought without touching the balance: the player gets a message, and the same two events
// carry the error result.
void Failed(const std::string& productID, int amount)
{
    ShowMessage(PopupShopCoinPack::FailedText, [] {}, true);
    ManagerFirebase::TrackIAPMoney(iap_result::iap_buy_error, productID);
    ManagerFirebase::TrackIAPCoin(iap_result::iap_buy_error, amount);
}
} // namespace

void PopupShopCoinPack::Start()
{
    _mgIap = Fetch<Engine::Manager::ManagerIAP>();
    if (_txtAmount != nullptr) _txtAmount->text = std::to_string(_amount);
    RefreshPrice();
}

void PopupShopCoinPack::OnEnable()
{
    // Until Start has fetched the store manager there is no price to ask for, so an earlier enable
    // leaves the label alone.
    if (_mgIap != nullptr) RefreshPrice();
}

void PopupShopCoinPack::RefreshPrice()
{
    // The free pack has no product to ask about and keeps the cost text of its layout.
    if (!_productID.empty() && _txtCost != nullptr)
        _txtCost->text = _mgIap != nullptr ? _mgIap->GetProductPriceFromStore(_productID) : "--.--";
}

void PopupShopCoinPack::BuyByMoney()
{
    if (_mgIap == nullptr) return;
    // The entry may be gone when the store answers (its scene closed): what the store reports is
    // credited or told all the same.
    const std::string id = _productID;
    const int amount = _amount;
    _mgIap->BuyProduct(
        _productID,
        [id, amount] { Bought(id, amount); },
        [id, amount] { Failed(id, amount); });
}

void PopupShopCoinPack::BuyByRewadedAd()
{
    auto* ads = Fetch<ManagerAdmob>();
    if (ads == nullptr) return;
    // Only the number travels with the callback, so the reward is credited even if the shop has
    // closed during the video.
    const int amount = _amount;
    ads->ShowVideoReward(
        category::popup_shop,
        [amount] {
            Credit(amount);
            ManagerFirebase::TrackSoftCurrencySink(category::popup_shop, sink_type::sink_rewarded_ad, 1);
            ManagerFirebase::TrackSoftCurrencySource(category::popup_shop, source_type::source_coins, amount);
        },
        nullptr);
}

void PopupShopCoinPack::OnButtonBuy() { OnBuySuccess(); }

void PopupShopCoinPack::OnBuySuccess() { Bought(_productID, _amount); }

void PopupShopCoinPack::OnBuyFailed() { Failed(_productID, _amount); }

void PopupShopCoinPack::Claim(int coins) { Credit(coins); }

} // namespace Voxmire::UI
