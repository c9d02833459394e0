/*
 * Offers a dead player three ways back: a rewarded video, coins, or waiting for the countdown.
 * Both paid ways end in RevivePaid, which sends the RevivePaid event, while Update sends
 * ReviveFree when the time is up. The revival itself is left to whoever listens to those events;
 * this popup listens too, through OnRevived, so a revival started elsewhere also closes it.
 * OnEnable restarts the countdown for each opening, and the listeners added in Start are taken off
 * in OnDestroy.
 */
#include "game/Voxmire/UI/PopupContinue.h"

#include "game/Engine/Manager/ManagerEvent.h"
#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Engine/Managers/ManagerFirebase.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupConfirm.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/PopupShop.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/WeakRef.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
using Engine::Manager::MyEventID;
using namespace Engine::Managers;
using Listener = Engine::Manager::ManagerEvent::Listener;

void PopupContinue::OnEnable()
{
    PopupCommon::OnEnable();
    // Update does nothing once the countdown has run out, so this reset is what lets a later
    // opening count from zero again.
    _duration = 0;
    if (_slider != nullptr) _slider->SetFillAmount(0);
    ManagerFirebase::TrackPlay(category::popup_continue, level_result::level_fail);
    RefreshCoin();
}

void PopupContinue::Start()
{
    if (_mgEvent != nullptr)
    {
        _mgEvent->AddListener(MyEventID::UpdateCoin, Listener::Member<&PopupContinue::RefreshCoin>(this));
        _mgEvent->AddListener(MyEventID::ReviveFree, Listener::Member<&PopupContinue::OnRevived>(this));
        _mgEvent->AddListener(MyEventID::RevivePaid, Listener::Member<&PopupContinue::OnRevived>(this));
    }
    RefreshCoin();
}

void PopupContinue::OnDestroy()
{
    // The same method and object pairs as in Start. A listener added there needs its removal here,
    // or the event manager would be left with one that points at a destroyed popup.
    if (_mgEvent != nullptr)
    {
        _mgEvent->RemoveListener(MyEventID::UpdateCoin, Listener::Member<&PopupContinue::RefreshCoin>(this));
        _mgEvent->RemoveListener(MyEventID::ReviveFree, Listener::Member<&PopupContinue::OnRevived>(this));
        _mgEvent->RemoveListener(MyEventID::RevivePaid, Listener::Member<&PopupContinue::OnRevived>(this));
    }
    PopupCommon::OnDestroy();
}

void PopupContinue::OnRevived()
{
    // Revived another way (the runner's raise, a debug key): the popup has nothing left to offer.
    if (Showing()) Hide();
}

void PopupContinue::RefreshCoin()
{
    if (_txtCoin != nullptr && _mgData != nullptr) _txtCoin->text = std::to_string(_mgData->coin);
}

void PopupContinue::Update()
{
    // The check on _duration also makes the free revival go out once per opening: after the frame
    // that reaches the end, later frames return here.
    if (_mgData == nullptr || _duration >= _reviveDuration || _mgData->popupCount != 1) return;
    if (_mgAd != nullptr && _mgAd->FullScreenAdUp()) return;
    // Scaled time would stand still, as popups pause the game. With 2.5 of 10 seconds gone the bar
    // is filled to 0.25.
    _duration += static_cast<float>(GetHost().GetTime().unscaledDeltaTime);
    if (_slider != nullptr) _slider->SetFillAmount(_duration / _reviveDuration);
    if (_duration >= _reviveDuration)
    {
        Hide();
        if (_mgEvent != nullptr) _mgEvent->DispatcherListener(MyEventID::ReviveFree);
    }
}

void PopupContinue::RevivePaid()
{
    // The shared last step of the video and coin ways. The event goes out first; the Hide at the
    // end closes the popup even when there is no event manager to bring OnRevived about.
    if (_mgEvent != nullptr) _mgEvent->DispatcherListener(MyEventID::RevivePaid);
    ManagerFirebase::TrackPlay(category::popup_continue, level_result::level_revive);
    Hide();
}

void PopupContinue::OnBtnContinueByAdPressed()
{
    if (_mgAd == nullptr) return;
    // The video's callback runs later, when the popup may have been destroyed, so it holds a weak
    // reference and looks the popup up again instead of keeping a bare this.
    Stage::WeakRef<PopupContinue> self(this);
    _mgAd->ShowVideoReward(
        category::popup_continue,
        [self] {
            auto* popup = self.Get();
            // The free revival came first (the popup is gone or hidden): the player is up already.
            if (popup == nullptr || !popup->Showing()) return;
            popup->RevivePaid();
            ManagerFirebase::TrackSoftCurrencySink(category::popup_continue, sink_type::sink_rewarded_ad, 1);
            ManagerFirebase::TrackSoftCurrencySource(category::popup_continue, source_type::source_revive, 1);
        },
        nullptr);
}

void PopupContinue::OnBtnContinueByCoinPressed()
{
    if (_mgData == nullptr) return;
    // Exactly 500 coins are enough and leave 0; with 499 nothing is taken and the out-of-coin
    // question is shown, whose first callback opens the shop.
    if (_mgData->coin >= ReviveCost)
    {
        _mgData->coin -= ReviveCost;
        // Sent after the subtraction, because RefreshCoin answers this event by reading the
        // balance from _mgData.
        if (_mgEvent != nullptr) _mgEvent->DispatcherListener(MyEventID::UpdateCoin);
        ManagerFirebase::TrackSoftCurrencySink(category::popup_continue, sink_type::sink_coins, ReviveCost);
        ManagerFirebase::TrackSoftCurrencySource(category::popup_continue, source_type::source_revive, 1);
        RevivePaid();
        return;
    }
    PopupConfirm::GetInstance()->Show(
        PopupConfirm::OutOfCoinText, [] { PopupShop::GetInstance()->Show(nullptr); }, [] {}, nullptr, false);
}

void PopupContinue::OnButtonShop()
{
    if (_mgAd != nullptr) _mgAd->HideRectangleAd();
    // The callback captures the ad manager rather than this, so bringing the rectangle ad back
    // doesn't depend on the popup still being there.
    auto* ads = _mgAd;
    PopupShop::GetInstance()->Show([ads] {
        if (ads != nullptr) ads->ShowRectangleAd();
    });
}

Stage::Json PopupContinue::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    shown["countdown"] = {{"duration", _duration}, {"reviveDuration", _reviveDuration}};
    return shown;
}

void PopupContinue::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupContinue>();
    popup->_bg = FindChild(root, "Bg");
    popup->_showAd = true;
    popup->_slider = FindWidget<Stage::Image>(root, "Bar");
    if (popup->_slider != nullptr) MakeBar(*popup->_slider);
    popup->_txtCoin = FindWidget<Stage::Text>(root, "TextCoin");
    OnClick<&PopupContinue::OnBtnContinueByAdPressed>(root, "ButtonContinueByAd", popup);
    OnClick<&PopupContinue::OnBtnContinueByCoinPressed>(root, "ButtonContinueByCoin", popup);
    OnClick<&PopupContinue::OnButtonShop>(root, "ButtonShop", popup);
    BindPromotion(root, popup);
}

const PopupKind& PopupContinue::Kind()
{
    static const PopupKind kind{Name, &PopupContinue::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupContinue>};
    return kind;
}

} // namespace Voxmire::UI
