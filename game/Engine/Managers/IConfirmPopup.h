// The generic message box (the confirm popup) as the services managers use it:
// a text with yes, no and OK actions (an absent action hides its button) and
// whether the rectangle advertisement is requested with it. The popup
// registers itself under this interface while it exists.
#pragma once

#include <functional>
#include <string>

namespace Engine::Managers
{

class IConfirmPopup
{
public:
    virtual ~IConfirmPopup() = default;
    virtual void Show(const std::string& content, std::function<void()> cbYes, std::function<void()> cbNo,
                      std::function<void()> cbOk, bool showAd) = 0;
};

} // namespace Engine::Managers
