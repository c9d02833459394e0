// Pointer events as event lists, for a widget whose behaviour lives in
// another component (the movement pad's buttons tell the HUD when a finger
// enters or leaves them).
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/core/Delegate.h"
#include "platform/stage/ui/PointerEvents.h"

namespace Stage
{

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler
{
public:
    Event<void(PointerEventData&)> onPointerEnter;
    Event<void(PointerEventData&)> onPointerExit;
    Event<void(PointerEventData&)> onPointerDown;
    Event<void(PointerEventData&)> onPointerUp;
    Event<void(PointerEventData&)> onPointerClick;

    void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
    void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
};

} // namespace Stage
