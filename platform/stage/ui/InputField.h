// A one-line text field. A click focuses it; typed text arrives through the
// event system while it has the focus. Typed text is outside input: control
// characters and broken UTF-8 are dropped and the length (in characters) is
// held to characterLimit. Submitting (Enter) or clicking elsewhere ends the
// edit and raises onEndEdit.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/stage/ui/Selectable.h"

#include <string>

namespace Stage
{

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler
{
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr; // shown while the text is empty
    int characterLimit = 0;         // 0: no limit
    Event<void(const std::string&)> onValueChanged;
    Event<void(const std::string&)> onEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing, in UTF-8.
    void Insert(const std::string& typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& event) override;
    void OnDisable() override;

private:
    void Refresh();
    std::string Clean(const std::string& typed) const;

    std::string _text;
    bool _focused = false;
};

} // namespace Stage
