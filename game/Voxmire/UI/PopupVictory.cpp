/*
 * Rewards a survived day with coins and leads on to the booster shop. Opening shows an
 * interstitial, reports the completed level and fills the labels. Both claim buttons meet in
 * Claim, which credits, announces, reports and finally hides the popup; Hide then opens the
 * booster shop. The coin label follows the UpdateCoin event, so purchases made in a shop on top
 * show up here too.
 */
#include "game/Voxmire/UI/PopupVictory.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/PopupShopBooster.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::MyEventID;
using namespace Engine::Managers;
using Listener = Engine::Manager::ManagerEvent::Listener;

void PopupVictory::OnEnable()
{
    PopupCommon::OnEnable();
    if (_mgAd != nullptr) _mgAd->ShowInterstitial(category::popup_victory, nullptr);
    // Without a data manager the day counts as 0. Day 3 reports "conversion_complete_level_3" and
    // shows "DAY 3".
    const int day = _mgData != nullptr ? _mgData->day : 0;
    ManagerFirebase::TrackConversion("conversion_complete_level_" + std::to_string(day));
    ManagerFirebase::TrackPlay(category::popup_victory, level_result::level_completed);
    if (_txtDay != nullptr) _txtDay->text = "DAY " + std::to_string(day);
    RefreshCoin();
}

void PopupVictory::Hide()
{
    // Asked before the base hides the popup, because afterwards the answer would no longer tell
    // whether this call closed it.
    const bool wasShowing = Showing();
    PopupCommon::Hide();
    // After the base disabled step (its hide callback included): the booster shop. Only a popup that
    // closes opens it; the scene going away with it (back to the title) opens nothing.
    if (wasShowing) PopupShopBooster::GetInstance()->Show(nullptr);
}

void PopupVictory::Start()
{
    // The event covers later changes only, so the label is also filled once directly.
    if (_mgEvent != nullptr) _mgEvent->AddListener(MyEventID::UpdateCoin, Listener::Member<&PopupVictory::RefreshCoin>(this));
    RefreshCoin();
}

void PopupVictory::OnDestroy()
{
    // Builds a listener from the same method and object as in Start, so that it matches the one
    // added there. Left registered, it would call into a destroyed popup.
    if (_mgEvent != nullptr) _mgEvent->RemoveListener(MyEventID::UpdateCoin, Listener::Member<&PopupVictory::RefreshCoin>(this));
    PopupCommon::OnDestroy();
}

void PopupVictory::RefreshCoin()
{
    if (_txtCoin != nullptr && _mgData != nullptr) _txtCoin->text = std::to_string(_mgData->coin);
}

// Hide comes last, so the booster shop opens on the new balance. From 250 coins, a plain claim
// leads to 350 and a rewarded one to 750.
void PopupVictory::Claim(int coins, sink_type sink, int sinkValue)
{
    if (_mgData != nullptr) _mgData->coin += coins;
    if (_mgEvent != nullptr) _mgEvent->DispatcherListener(MyEventID::UpdateCoin);
    ManagerFirebase::TrackSoftCurrencySink(category::popup_victory, sink, sinkValue);
    ManagerFirebase::TrackSoftCurrencySource(category::popup_victory, source_type::source_coins, coins);
    Hide();
}

void PopupVictory::OnButtonClaimPressed() { Claim(ClaimCoins, sink_type::sink_free, 1); }

void PopupVictory::OnBtnRewardedPressed()
{
    if (_mgAd == nullptr) return;
    // The popup may be destroyed while the video plays; the weak reference then yields null and
    // the reward is dropped.
    Stage::WeakRef<PopupVictory> self(this);
    _mgAd->ShowVideoReward(
        category::popup_victory,
        [self] {
            // Claimed already (the popup closed while the video played): one reward a night.
            if (auto* popup = self.Get(); popup != nullptr && popup->Showing())
                popup->Claim(RewardedCoins, sink_type::sink_rewarded_ad, 1);
        },
        nullptr);
}

void PopupVictory::OnButtonShop()
{
    if (_mgAd != nullptr) _mgAd->HideRectangleAd();
    // The shop's hide callback keeps the advertisement manager and not this popup. The rectangle
    // advertisement stays away while the shop is open and returns when it closes.
    auto* ads = _mgAd;
    PopupShop::GetInstance()->Show([ads] {
        if (ads != nullptr) ads->ShowRectangleAd();
    });
}

void PopupVictory::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupVictory>();
    popup->_bg = FindChild(root, "Bg");
    // Set for this popup but not by the templates of the settings and the two shops.
    popup->_showAd = true;
    popup->_txtCoin = FindWidget<Stage::Text>(root, "TextCoin");
    popup->_txtDay = FindWidget<Stage::Text>(root, "TextDay");
    OnClick<&PopupVictory::OnButtonClaimPressed>(root, "ButtonClaim", popup);
    OnClick<&PopupVictory::OnBtnRewardedPressed>(root, "ButtonRewarded", popup);
    OnClick<&PopupVictory::OnButtonShop>(root, "ButtonShop", popup);
    BindPromotion(root, popup);
}

const PopupKind& PopupVictory::Kind()
{
    static const PopupKind kind{Name, &PopupVictory::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupVictory>};
    return kind;
}

} // namespace Voxmire::UI
