// Layout of a widget inside its parent's rectangle, in the way the game's
// screens were laid out: anchors (fractions of the parent), a pivot, a size
// and a position in canvas units. Canvas units scale with the window's shorter
// side (see Canvas), so a layout made for a phone fits any window. Rectangles
// are in screen pixels, origin at the bottom left, y up. The object's local
// scale scales the rectangle about its pivot (punch-scale tweens).
#pragma once

#include "platform/stage/scene/Component.h"

#include <glm/vec2.hpp>

namespace Stage
{

class Canvas;

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component
{
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Anchors at one point with a fixed size.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotAt = {0.5f, 0.5f});
    // Stretched over the parent, inset by the margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in screen pixels.
    Rect ScreenRect() const;
    // The canvas this widget is laid out in (the nearest one up the tree), or null.
    Canvas* GetCanvas() const;
};

} // namespace Stage
