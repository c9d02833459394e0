/*
 * Turns anchors, pivot, size and position into a screen rectangle, computed afresh on each call by
 * walking up the tree. Nothing is cached, so a change to a parent shows in the next ScreenRect.
 */
#include "platform/stage/ui/RectTransform.h"

#include "platform/stage/ui/Canvas.h"
#include "platform/stage/scene/GameObject.h"

namespace Stage
{

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivotAt)
{
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotAt;
}

void RectTransform::Stretch(float left, float bottom, float right, float top)
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With margins 10 left and 30 right this gives size -40 and position -10; in a parent 200 wide
    // at scale 1 the width is 160 and the span 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ScreenRect() const
{
    const GameObject& self = GetGameObject();
    Canvas* canvas = GetCanvas();
    if (canvas && &canvas->GetGameObject() == &self && canvas->IsRoot()) return canvas->ScreenArea();

    Rect parent{0, 0, Canvas::DefaultWidth, Canvas::DefaultHeight};
    float scale = 1.0f;
    if (canvas)
    {
        parent = canvas->ScreenArea();
        scale = canvas->ScaleFactor();
    }
    // The nearest ancestor with a RectTransform is the parent, resolved by recursion; objects
    // without one are passed over. If there is none, the canvas area or the default size stands
    // in.
    for (Transform* p = self.GetTransform().Parent(); p != nullptr; p = p->Parent())
        if (auto* rt = p->GetGameObject().GetComponent<RectTransform>())
        {
            parent = rt->ScreenRect();
            break;
        }

    const float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
    float w = (maxX - minX) + sizeDelta.x * scale;
    float h = (maxY - minY) + sizeDelta.y * scale;
    const float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x * scale;
    const float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y * scale;
    const glm::vec3 s = self.GetTransform().localScale;
    // Applied after the pivot point is fixed, so the rectangle grows around it: width 100 at scale
    // 1.2, centred on 200, spans 140 to 260.
    w *= s.x;
    h *= s.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

} // namespace Stage
