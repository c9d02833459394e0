// The game's message box: a text with Yes and No, or with OK alone (when an OK
// action is given), and the rectangle advertisement requested with it or
// hidden under it. Each button runs its action, forgets all three and hides
// the box. The services reach it as their IConfirmPopup (the "no ad
// available" message) through the game's screens (GameScreens.h), which build
// it on first use. Its plain Show(callback) does nothing: a message box always
// has its text.
#pragma once

#include "game/Engine/Managers/IConfirmPopup.h"
#include "game/Voxmire/UI/PopupBase.h"

#include <functional>
#include <string>

namespace Stage
{
class GameObject;
class Text;
} // namespace Stage

namespace Voxmire::UI
{

struct PopupKind;

class PopupConfirm : public PopupBase<PopupConfirm>, public Engine::Managers::IConfirmPopup
{
public:
    static constexpr const char* Name = "PopupConfirm";
    static constexpr const char* OutOfCoinText = "Out of coin. Do you want to buy more?";

    Stage::Text* _txtContent = nullptr;
    Stage::GameObject* _btnYes = nullptr;
    Stage::GameObject* _btnNo = nullptr;
    Stage::GameObject* _btnOk = nullptr;
    std::function<void()> _cbYes, _cbNo, _cbOk;

    void Show(const std::string& content, std::function<void()> cbYes, std::function<void()> cbNo,
              std::function<void()> cbOk, bool showAd) override;
    void Show(std::function<void()>) override {}

    void ButtonYesPressed();
    void ButtonNoPressed();
    void ButtonOkPressed();

    // The template: content/UI/PopupConfirm.json, its buttons bound.
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();
    // The runner's and the keys' way in: the text alone, Yes and No doing nothing, no advertisement.
    static void Open(const std::string& content);

private:
    void Press(std::function<void()> callback);
};

// Shows text in a message box of the game (PopupConfirm) with an OK that runs ok (may be empty).
void ShowMessage(const std::string& text, std::function<void()> ok, bool showAd);

} // namespace Voxmire::UI
