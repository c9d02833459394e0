/*
 * Passes a click on to onClick when button 0 made it and the widget is enabled and interactable.
 */
#include "platform/stage/ui/Button.h"

namespace Stage
{

void Button::OnPointerClick(PointerEventData& event)
{
    if (event.button != 0 || !Interactable() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

} // namespace Stage
