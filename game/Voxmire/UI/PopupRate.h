// The rating prompt: five stars, then the store page (five stars: the thank-you
// page follows) or a feedback page (fewer), whose text is sent as the body of a
// feedback mail, and the thank-you page.
#pragma once

#include "game/Voxmire/UI/PopupBase.h"

#include <string>
#include <vector>

namespace Stage
{
class Image;
class InputField;
} // namespace Stage

namespace Voxmire::UI
{

struct PopupKind;

class PopupRate : public PopupBase<PopupRate>
{
public:
    static constexpr const char* Name = "PopupRate";
    static constexpr const char* MailSubject = "Voxmire User Message";

    Stage::GameObject* _rateContainer = nullptr;
    Stage::GameObject* _suggestionContainer = nullptr;
    Stage::GameObject* _thankContainer = nullptr;
    std::string _starLight = "star_light";
    std::string _starGray = "star_gray";
    std::vector<Stage::Image*> _stars;
    Stage::InputField* _txtFeedback = nullptr;
    int _starsAmount = 0;

    void Start() override;

    // A star button passes its number, 1 to 5.
    void OnButtonStar(int n);
    void OnButtonRate();
    void OnButtonSend();

    Stage::Json Describe() const override;
    static void BuildTemplate(Stage::GameObject& root);
    // Its entry in the table of popup kinds.
    static const PopupKind& Kind();
};

} // namespace Voxmire::UI
