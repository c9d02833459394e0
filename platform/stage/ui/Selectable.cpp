/*
 * Pointer handlers and SetInteractable only record state, then ApplyTint derives the tint from all
 * of it, so the order of events does not matter to the colour shown.
 */
#include "platform/stage/ui/Selectable.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/Graphic.h"

namespace Stage
{

void Selectable::SetInteractable(bool value)
{
    _interactable = value;
    // Otherwise a press cut short by disabling would still show once the widget is interactable
    // again.
    if (!value) _pressed = false;
    ApplyTint();
}

void Selectable::OnDisable()
{
    _hovered = _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&)
{
    _hovered = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData& event)
{
    if (event.button != 0 || !_interactable) return;
    _pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    _pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint()
{
    Graphic* g = targetGraphic ? targetGraphic : GetComponent<Graphic>();
    if (g == nullptr) return;
    // The first match wins: disabled hides pressed, and pressed hides hovered.
    if (!_interactable)
        g->tint = disabledColor;
    else if (_pressed)
        g->tint = pressedColor;
    else if (_hovered)
        g->tint = highlightedColor;
    else
        g->tint = normalColor;
}

} // namespace Stage
