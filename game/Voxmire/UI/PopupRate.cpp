/*
 * Leads the player through three pages held as sibling containers: the stars, a feedback page and
 * a thank-you page. OnButtonStar records the count in _starsAmount, and OnButtonRate uses it to
 * choose between the store with thanks and the feedback page, from which OnButtonSend goes on to
 * the thanks. Which page is open isn't stored anywhere; it is simply the container that is active,
 * and Describe reads it from there.
 */
#include "game/Voxmire/UI/PopupRate.h"

#include "game/Managers/ManagerData.h"
#include "game/Voxmire/UI/IUrlOpener.h"
#include "game/Voxmire/UI/Links.h"
#include "game/Voxmire/UI/PopupKinds.h"
#include "game/Voxmire/UI/ScreenWidgets.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/Tween.h"
#include "platform/stage/storage/JsonCodec.h"
#include "platform/stage/ui/Image.h"
#include "platform/stage/ui/InputField.h"

namespace Voxmire::UI
{

void PopupRate::Start()
{
    if (_rateContainer != nullptr) _rateContainer->SetActive(true);
    if (_suggestionContainer != nullptr) _suggestionContainer->SetActive(false);
    if (_thankContainer != nullptr) _thankContainer->SetActive(false);
}

void PopupRate::OnButtonStar(int n)
{
    _starsAmount = n;
    // Every star is redrawn, so choosing fewer than before greys the rest. With n = 3, indices 0
    // to 2 are lit and 3 and 4 turn grey.
    for (int i = 0; i < static_cast<int>(_stars.size()); ++i)
    {
        Stage::Image* star = _stars[static_cast<std::size_t>(i)];
        if (star == nullptr) continue;
        if (i < n)
        {
            star->sprite = _starLight;
            // The interface's tweens run on real time: the popup has paused the game.
            if (auto punch = Stage::Tweens::PunchScale(star->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.2f, 10, 1)) punch->SetUpdate(true);
        }
        else
            star->sprite = _starGray;
    }
}

void PopupRate::OnButtonRate()
{
    // Set whatever the number of stars, before the page changes, so a low rating counts as rated
    // too.
    if (_mgData != nullptr) _mgData->isRated = true;
    if (_rateContainer != nullptr) _rateContainer->SetActive(false);
    // Only a full five leads to the store; fewer, including 0 when no star was pressed, leads to
    // the feedback page. An empty store address opens nothing, but the thanks are still shown.
    if (_starsAmount == 5)
    {
        if (const std::string page = Links::Load().GameStorePage(); !page.empty()) OpenUrl(page);
        if (_thankContainer != nullptr) _thankContainer->SetActive(true);
    }
    else if (_suggestionContainer != nullptr)
        _suggestionContainer->SetActive(true);
}

void PopupRate::OnButtonSend()
{
    const std::string text = _txtFeedback != nullptr ? _txtFeedback->GetText() : "";
    // An empty result means there is no mail to open; the thank-you page follows either way.
    // Without an input field the text is just empty.
    if (const std::string mail = Links::Load().FeedbackMail(MailSubject, text); !mail.empty()) OpenUrl(mail);
    if (_suggestionContainer != nullptr) _suggestionContainer->SetActive(false);
    if (_thankContainer != nullptr) _thankContainer->SetActive(true);
}

Stage::Json PopupRate::Describe() const
{
    Stage::Json shown = PopupCommon::Describe();
    const auto page = [](const Stage::GameObject* o) { return o != nullptr && o->ActiveSelf(); };
    // The later pages are tested first, and "rate" is the answer when neither of them is active.
    shown["page"] = page(_thankContainer) ? "thanks" : page(_suggestionContainer) ? "suggestion" : "rate";
    shown["stars"] = _starsAmount;
    return shown;
}

void PopupRate::BuildTemplate(Stage::GameObject& root)
{
    BeginPopupTemplate(root, Name);
    auto* popup = root.AddComponent<PopupRate>();
    popup->_bg = FindChild(root, "Bg");
    popup->_rateContainer = FindChild(root, "RateContainer");
    popup->_suggestionContainer = FindChild(root, "SuggestionContainer");
    popup->_thankContainer = FindChild(root, "ThankContainer");
    popup->_txtFeedback = FindWidget<Stage::InputField>(root, "InputFeedback");
    // Names count from 1 but _stars from 0, so Star1 sits at index 0. A star that isn't found is
    // still pushed as null, which keeps the others in place; OnButtonStar skips it. The number is
    // captured by value, so each button keeps its own.
    for (int n = 1; n <= 5; ++n)
    {
        const std::string name = "Star" + std::to_string(n);
        popup->_stars.push_back(FindWidget<Stage::Image>(root, name));
        OnClick(root, name, popup, [popup, n] { popup->OnButtonStar(n); });
    }
    OnClick<&PopupRate::OnButtonRate>(root, "ButtonRate", popup);
    OnClick<&PopupRate::OnButtonSend>(root, "ButtonSend", popup);
    OnClick<&PopupRate::OnButtonHide>(root, "ButtonClose", popup);
}

const PopupKind& PopupRate::Kind()
{
    static const PopupKind kind{Name, &PopupRate::BuildTemplate, [](const std::string&, std::function<void()> hide) { GetInstance()->Show(std::move(hide)); }, &RegisteredPopup<PopupRate>};
    return kind;
}

} // namespace Voxmire::UI
