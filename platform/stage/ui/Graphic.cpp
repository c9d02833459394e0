/*
 * A pointer hits when it lies within the widget's current screen rectangle.
 */
#include "platform/stage/ui/Graphic.h"

namespace Stage
{

bool Graphic::Raycast(glm::vec2 screenPoint) const
{
    auto* rt = Rect();
    return rt != nullptr && rt->ScreenRect().Contains(screenPoint);
}

} // namespace Stage
