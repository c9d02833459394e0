/*
 * Draws a hanging line between two objects and reports when it breaks. StartDraw stores the ends
 * and sets isDrawing; from then on each Update runs DrawCurve, which checks the ends, derives a
 * control point and writes the curve's points into the line renderer. StopDraw ends this and
 * empties the line.
 */
#include "game/Engine/Components/DrawBezier.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/scene/LineRenderer.h"
#include "platform/stage/scene/Transform.h"

#include <algorithm>

namespace Engine::Components
{

void DrawBezier::Awake()
{
    if (lineRenderer == nullptr) lineRenderer = GetComponent<Stage::LineRenderer>();
    if (lineRenderer != nullptr && !isDrawing) lineRenderer->SetEnabled(false);
}

void DrawBezier::Update()
{
    if (isDrawing) DrawCurve();
}

void DrawBezier::StartDraw(Stage::Transform& p0, Stage::Transform& p2)
{
    // Weak references let DrawCurve notice an end that was destroyed in the meantime.
    beginPoint = Stage::WeakRef<Stage::GameObject>(&p0.GetGameObject());
    endPoint = Stage::WeakRef<Stage::GameObject>(&p2.GetGameObject());
    isDrawing = true;
    if (lineRenderer != nullptr) lineRenderer->SetEnabled(true);
}

void DrawBezier::StopDraw()
{
    isDrawing = false;
    if (lineRenderer != nullptr)
    {
        lineRenderer->SetPositionCount(0);
        lineRenderer->SetEnabled(false);
    }
}

glm::vec3 DrawBezier::ControlPoint(const glm::vec3& p0, const glm::vec3& p2)
{
    const float d = glm::length(p2 - p0);
    const float sag = d > 5.0f ? 0.1f : 5.0f - d;
    // Ends at (0, 2.4, 0) and (3.2, 0, 0) are 4 apart, so the sag is 1 and the height is 1.2 - 1 =
    // 0.2. With a larger sag the max keeps the point at p2's height.
    return {(p0.x + p2.x) * 0.5f, std::max(p2.y, (p0.y + p2.y) * 0.5f - sag), (p0.z + p2.z) * 0.5f};
}

bool DrawBezier::DrawCurve()
{
    Stage::GameObject* begin = beginPoint.Get();
    Stage::GameObject* end = endPoint.Get();
    if (begin == nullptr || end == nullptr)
    {
        // An end that is gone (the hook destroyed elsewhere) ends the line as a break does.
        brokenRobCallback.Invoke();
        return false;
    }
    const glm::vec3 p0 = begin->GetTransform().Position();
    const glm::vec3 p2 = end->GetTransform().Position();
    if (glm::length(p2 - p0) > BreakDistance)
    {
        // isDrawing stays set here: a listener has to call StopDraw, or the callbacks run again on
        // the next Update.
        brokenRobCallback.Invoke();
        return false;
    }
    const glm::vec3 p1 = ControlPoint(p0, p2);
    // Tested after the break check, so a line without a renderer can still break.
    if (lineRenderer == nullptr) return true;
    for (int i = 1; i <= SEGMENT_COUNT; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(SEGMENT_COUNT);
        // The renderer grows one point at a time, just before that index is written. With 50
        // segments t runs from 0.02 to 1, so the last point lies exactly on the hook.
        if (lineRenderer->PositionCount() < i) lineRenderer->SetPositionCount(i);
        lineRenderer->SetPosition(i - 1, CalculateQuadraticBezierPoint(t, p0, p1, p2));
    }
    return true;
}

glm::vec3 DrawBezier::CalculateLinearBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1)
{
    return p0 + t * (p1 - p0);
}

glm::vec3 DrawBezier::CalculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                    const glm::vec3& p2)
{
    const float u = 1.0f - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

glm::vec3 DrawBezier::CalculateCubicBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                const glm::vec3& p2, const glm::vec3& p3)
{
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

} // namespace Engine::Components
