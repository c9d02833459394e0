// A button: a press and release over it (left button or a finger) is a click,
// which raises onClick while the button is interactable.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/stage/ui/Selectable.h"

namespace Stage
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    Event<void()> onClick;

    void OnPointerClick(PointerEventData& event) override;
};

} // namespace Stage
