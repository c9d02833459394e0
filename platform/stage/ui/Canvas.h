// The root of a tree of widgets drawn over the world. A root canvas covers
// the screen; its scale factor maps canvas units to pixels so that the
// screen's shorter side is referenceShortSide units (720 by default: a
// widget 100 units tall is a seventh of a phone's width held sideways, and
// the same share of a desktop window). Canvases draw in sorting order, their
// widgets in tree order: later is on top.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/ui/RectTransform.h"

namespace Stage
{

class Canvas : public Component
{
public:
    static constexpr float DefaultWidth = 1280;
    static constexpr float DefaultHeight = 720;

    float referenceShortSide = 720.0f;
    int sortingOrder = 0;

    // The screen this canvas covers, in pixels (the client and the event system keep it current).
    void SetScreenSize(float width, float height);
    float ScreenWidth() const { return _width; }
    float ScreenHeight() const { return _height; }
    Rect ScreenArea() const;
    float ScaleFactor() const;

    // Whether no canvas lies above this one in the tree.
    bool IsRoot() const;
    // The root canvas of this one's tree (itself when it is a root).
    const Canvas& Root() const;

private:
    float _width = DefaultWidth;
    float _height = DefaultHeight;
};

} // namespace Stage
