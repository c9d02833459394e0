/*
 * Holds a field's text as UTF-8 bytes but limits and erases it by whole characters. SetText
 * replaces the text with or without focus, while Insert and Backspace do nothing without it. A
 * change reaches the label and placeholder through Refresh before onValueChanged is raised, so
 * handlers find them in step.
 */
#include "platform/stage/ui/InputField.h"

#include "platform/stage/ui/Graphic.h"
#include "platform/stage/ui/Text.h"

namespace Stage
{

namespace
{
// Length of the UTF-8 sequence starting with lead, or 0 if lead cannot start one.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::size_t CountCharacters(const std::string& s)
{
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

std::string InputField::Clean(const std::string& typed) const
{
    std::string out;
    std::size_t have = CountCharacters(_text);
    for (std::size_t i = 0; i < typed.size();)
    {
        const auto lead = static_cast<unsigned char>(typed[i]);
        const int len = SequenceLength(lead);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= typed.size();
        for (int k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(typed[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        // Skips one byte, not the whole expected sequence, so a good character behind a broken one
        // survives: the bytes C3 41 lose C3 and still yield "A".
        if (!ok)
        {
            ++i;
            continue;
        }
        if (len == 1 && (lead < 0x20 || lead == 0x7F))
        {
            ++i;
            continue;
        }
        if (characterLimit > 0 && have >= static_cast<std::size_t>(characterLimit)) break;
        out.append(typed, i, static_cast<std::size_t>(len));
        ++have;
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void InputField::SetText(const std::string& text)
{
    const std::string old = _text;
    // Clean counts what _text already holds against characterLimit, so the old text must go first;
    // with a limit of 5 and "abc" held, only 2 new characters would fit.
    _text.clear();
    _text = Clean(text);
    Refresh();
    if (_text != old) onValueChanged.Invoke(_text);
}

void InputField::ActivateInputField()
{
    if (Interactable()) _focused = true;
}

void InputField::DeactivateInputField()
{
    if (!_focused) return;
    // Cleared before the event, so a handler that ends the edit again returns at the check above
    // and onEndEdit is raised once per edit.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::Insert(const std::string& typed)
{
    if (!_focused) return;
    const std::string add = Clean(typed);
    if (add.empty()) return;
    _text += add;
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Backspace()
{
    if (!_focused || _text.empty()) return;
    // Steps back over continuation bytes to the lead byte: for "aé" (61 C3 A9) cut goes from 2 to
    // 1, leaving "a".
    std::size_t cut = _text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
    _text.erase(cut);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::OnPointerClick(PointerEventData& event)
{
    if (event.button == 0) ActivateInputField();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Refresh()
{
    if (textComponent) textComponent->text = _text;
    if (placeholder) placeholder->SetEnabled(_text.empty());
}

} // namespace Stage
