/*
 * Drives the message box: one Show sets the text, picks the buttons and settles the advertisement,
 * and every button ends in Press. The box keeps its advertisement count itself but leaves giving
 * it back to PopupCommon's OnDisable, which goes by _showAd. The order of the steps in Show
 * therefore matters.
 */
#include "game/Voxmire/UI/PopupConfirm.h"

#include "game/Engine/Managers/ManagerAdmob.h"
#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{
void PopupConfirm::Show(const std::string& content, std::function<void()> cbYes, std::function<void()> cbNo,
                        std::function<void()> cbOk, bool showAd)
{
    if (_txtContent != nullptr) _txtContent->text = content;
    // A non-empty cbOk alone decides the mode; cbYes and cbNo are then dropped, even if given.
    const bool okOnly = static_cast<bool>(cbOk);
    if (_btnOk != nullptr) _btnOk->SetActive(okOnly);
    if (_btnYes != nullptr) _btnYes->SetActive(!okOnly);
    if (_btnNo != nullptr) _btnNo->SetActive(!okOnly);
    _cbOk = okOnly ? std::move(cbOk) : nullptr;
    _cbYes = okOnly ? nullptr : std::move(cbYes);
    _cbNo = okOnly ? nullptr : std::move(cbNo);
    // The box's own enabled step only counts it and pauses the game; the advertisement is handled
    // here. A box shown again while it is up keeps the advertisement count it took.
    const bool tookAd = Showing() && _showAd;
    // Cleared so that OnEnable, run by the base's Show, does not count the advertisement as well.
    _showAd = false;
    PopupCommon::Show(nullptr);
    if (showAd)
    {
        // From a count of 0, a first Show with showAd makes it 1 and requests the advertisement;
        // showing the box again meanwhile leaves it at 1.
        if (!tookAd && _mgData != nullptr && _mgData->popupShowAd++ == 0 && _mgAd != nullptr) _mgAd->ShowRectangleAd();
    }
    else
    {
        if (tookAd && _mgData != nullptr && --_mgData->popupShowAd < 0) _mgData->popupShowAd = 0;
        if (_mgAd != nullptr) _mgAd->HideRectangleAd();
    }
    // Set last, so that OnDisable gives back exactly the count taken above.
    _showAd = showAd;
}

// The callback is taken by value, so clearing the three members does not destroy it. Hiding comes
// before the call: the action may show this same box again with new actions, which a later clear
// or hide would undo.
void PopupConfirm::Press(std::function<void()> callback)
{
    _cbYes = nullptr;
    _cbNo = nullptr;
    _cbOk = nullptr;
    Hide();
    if (callback) callback();
}

void PopupConfirm::ButtonYesPressed() { Press(std::move(_cbYes)); }
void PopupConfirm::ButtonNoPressed() { Press(std::move(_cbNo)); }
void PopupConfirm::ButtonOkPressed() { Press(std::move(_cbOk)); }

void PopupConfirm::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupConfirm>();
    popup->_bg = FindChild(root, "Bg");
    popup->_txtContent = FindWidget<Stage::Text>(root, "TextContent");
    popup->_btnYes = FindChild(root, "ButtonYes");
    popup->_btnNo = FindChild(root, "ButtonNo");
    popup->_btnOk = FindChild(root, "ButtonOk");
    OnClick<&PopupConfirm::ButtonYesPressed>(root, "ButtonYes", popup);
    OnClick<&PopupConfirm::ButtonNoPressed>(root, "ButtonNo", popup);
    OnClick<&PopupConfirm::ButtonOkPressed>(root, "ButtonOk", popup);
}

// With a null cbOk the box shows Yes and No.
void PopupConfirm::Open(const std::string& content) { GetInstance()->Show(content, [] {}, [] {}, nullptr, false); }

void ShowMessage(const std::string& text, std::function<void()> ok, bool showAd)
{
    // An empty ok would make Show choose Yes and No, so an action that does nothing takes its
    // place.
    if (!ok) ok = [] {};
    PopupConfirm::GetInstance()->Show(text, nullptr, nullptr, std::move(ok), showAd);
}

const PopupKind& PopupConfirm::Kind()
{
    static const PopupKind kind{Name, &PopupConfirm::BuildTemplate, [](const std::string& arg, std::function<void()> hide) {
                                    Open(arg);
                                    // Open takes no hide callback, so it is stored by a second
                                    // Show. The box is already active, so this does not count it
                                    // again. PopupCommon is named because the class's own
                                    // Show(callback) is empty.
                                    if (hide) GetInstance()->PopupCommon::Show(std::move(hide));
                                }, &RegisteredPopup<PopupConfirm>};
    return kind;
}

} // namespace Voxmire::UI
