/*
 * Works out screen area and scale from the top canvas of a tree, so a nested canvas's own size and
 * referenceShortSide have no effect on them.
 */
#include "platform/stage/ui/Canvas.h"

#include "platform/stage/scene/GameObject.h"

#include <algorithm>

namespace Stage
{

void Canvas::SetScreenSize(float width, float height)
{
    _width = std::max(1.0f, width);
    _height = std::max(1.0f, height);
}

const Canvas& Canvas::Root() const
{
    if (Transform* p = GetTransform().Parent())
        if (auto* above = p->GetGameObject().GetComponentInParent<Canvas>()) return above->Root();
    return *this;
}

Rect Canvas::ScreenArea() const
{
    const Canvas& root = Root();
    return {0, 0, root._width, root._height};
}

float Canvas::ScaleFactor() const
{
    const Canvas& root = Root();
    // A 1920 x 1080 screen with the default 720 gives 1080 / 720 = 1.5 pixels per unit.
    return std::min(root._width, root._height) / std::max(1.0f, root.referenceShortSide);
}

bool Canvas::IsRoot() const
{
    Transform* p = GetTransform().Parent();
    return p == nullptr || p->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

} // namespace Stage
