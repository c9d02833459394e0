/*
 * Puts up a text with one OK button. Show stores the caller's action in _cbOk, and the press takes
 * it out, hides the popup and then runs it.
 */
#include "game/Voxmire/UI/PopupConfirmOk.h"

#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Text.h"

namespace Voxmire::UI
{

void PopupConfirmOk::Show(const std::string& content, std::function<void()> cbOk)
{
    if (_txtContent != nullptr) _txtContent->text = content;
    _cbOk = std::move(cbOk);
    Show(nullptr);
}

void PopupConfirmOk::ButtonOkPressed()
{
    // Taken out of the member before anything else happens: a second press finds nothing to run,
    // and an action that opens this notice again with a new action doesn't have that one cleared
    // afterwards.
    auto callback = std::move(_cbOk);
    _cbOk = nullptr;
    Hide();
    if (callback) callback();
}

void PopupConfirmOk::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupConfirmOk>();
    popup->_bg = FindChild(root, "Bg");
    popup->_txtContent = FindWidget<Stage::Text>(root, "TextContent");
    OnClick<&PopupConfirmOk::ButtonOkPressed>(root, "ButtonOk", popup);
}

const PopupKind& PopupConfirmOk::Kind()
{
    static const PopupKind kind{Name, &PopupConfirmOk::BuildTemplate, [](const std::string& arg, std::function<void()> hide) {
                                    GetInstance()->Show(arg, nullptr);
                                    // The two-argument Show passes a null hide callback to the
                                    // base, so a caller's own one goes in through the base Show.
                                    if (hide) GetInstance()->PopupCommon::Show(std::move(hide));
                                }, &RegisteredPopup<PopupConfirmOk>};
    return kind;
}

} // namespace Voxmire::UI
