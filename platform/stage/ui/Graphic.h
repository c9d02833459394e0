// The base of every widget that draws: a colour, and whether it catches the
// pointer. The drawn colour is colour times tint; selectables (buttons,
// sliders) change the tint as they are hovered and pressed, never the colour
// the game set.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/ui/RectTransform.h"

namespace Stage
{

class Graphic : public Component
{
public:
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;

    Color DrawColor() const { return color * tint; }
    RectTransform* Rect() const { return GetComponent<RectTransform>(); }
    // Whether a screen point hits this widget.
    virtual bool Raycast(glm::vec2 screenPoint) const;
};

} // namespace Stage
