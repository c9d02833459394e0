// The base of the widgets a person operates (buttons, sliders, text fields):
// interactable or not, and a colour tint on a target graphic that follows the
// pointer (normal, hovered, pressed, disabled).
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/ui/PointerEvents.h"

namespace Stage
{

class Graphic;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler
{
public:
    Graphic* targetGraphic = nullptr; // defaults to the object's own graphic
    Color normalColor = Color::White();
    Color highlightedColor = Color::Hex(0xF2F2F2FF);
    Color pressedColor = Color::Hex(0xC8C8C8FF);
    Color disabledColor = Color::Hex(0xC8C8C880);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    bool IsHovered() const { return _hovered; }
    bool IsPressed() const { return _pressed; }

    void Awake() override { ApplyTint(); }
    void OnDisable() override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    void ApplyTint();

private:
    bool _interactable = true;
    bool _hovered = false;
    bool _pressed = false;
};

} // namespace Stage
