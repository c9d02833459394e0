// The game's notice: a text and one OK button that runs its action and hides
// the notice. Shown without the rectangle advertisement (the base steps
// count it and pause the game like every popup).
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

#include <functional>
#include <string>

namespace Stage
{
class Text;
}

namespace Voxmire::UI
{

struct PopupKind;

class PopupConfirmOk : public PopupBase<PopupConfirmOk>
{
public:
    static constexpr const char* Name = "PopupConfirmOk";

    Stage::Text* _txtContent = nullptr;

    void Show(const std::string& content, std::function<void()> cbOk);
    using PopupBase<PopupConfirmOk>::Show;
    void ButtonOkPressed();

    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();

private:
    std::function<void()> _cbOk;
};

} // namespace Voxmire::UI
