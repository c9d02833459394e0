// Small helpers the home screen, the game's popups and the shops share: a
// registered service or none, a named button of a layout bound to an
// operation, a picture turned into a bar that fills from the left.
#pragma once

#include "game/Engine/Manager/ServiceLocator.h"
#include "game/Voxmire/UI/PopupBase.h"
#include "game/Voxmire/UI/UiLayout.h"
#include "platform/stage/core/Delegate.h"
#include "platform/stage/core/Log.h"
#include "platform/stage/ui/Button.h"
#include "platform/stage/ui/Image.h"

#include <functional>
#include <string>

namespace Voxmire::UI
{

template <class T> T* Fetch()
{
    using Engine::Manager::ServiceLocator;
    return ServiceLocator::ServiceAvailable<T>() ? ServiceLocator::GetService<T>() : nullptr;
}

// The layout's button of that name runs target's operation when clicked; a missing button is logged.
template <auto Method, class T> Stage::Button* OnClick(const Stage::GameObject& root, const std::string& name, T* target)
{
    auto* button = FindWidget<Stage::Button>(root, name);
    if (button == nullptr)
    {
        Stage::Log::Error("the screen " + root.name + " has no button " + name);
        return nullptr;
    }
    button->onClick.Add(Stage::Delegate<void()>::Member<Method>(target));
    return button;
}

// The same with an action of its own (a star's number, an entry's purchase).
inline Stage::Button* OnClick(const Stage::GameObject& root, const std::string& name, const void* target,
                              std::function<void()> action)
{
    auto* button = FindWidget<Stage::Button>(root, name);
    if (button == nullptr)
    {
        Stage::Log::Error("the screen " + root.name + " has no button " + name);
        return nullptr;
    }
    button->onClick.Add(Stage::Delegate<void()>::Make(target, button, std::move(action)));
    return button;
}

inline void MakeBar(Stage::Image& bar)
{
    bar.type = Stage::ImageType::Filled;
    bar.fillMethod = Stage::FillMethod::Horizontal;
    bar.fillOrigin = 0;
    bar.SetFillAmount(0);
}

// The popup's promotion placeholder: the layout's button "Promotion", shown while no rectangle
// advertisement is loaded; a click opens the store page of the promotion (content/UI/Promotion.json).
inline void BindPromotion(const Stage::GameObject& root, PopupCommon* popup)
{
    if (auto* button = OnClick<&PopupCommon::OnBtnPromotionPressed>(root, "Promotion", popup))
        popup->_ads = &button->GetGameObject();
}

} // namespace Voxmire::UI
