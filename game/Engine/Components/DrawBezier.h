// The fishing line: a sagging curve from the rod tip to the hook, drawn into
// the rod's line renderer every frame while a line is out. The curve is a
// quadratic Bezier whose middle control point hangs below the midpoint of
// its ends (more the closer they are, never below the hook); when the ends
// are more than 8 units apart the line breaks and the broken-rod callbacks
// run (the rod reels in). The linear and cubic point functions sit beside
// the quadratic one.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/stage/scene/Component.h"
#include "platform/stage/scene/WeakRef.h"

#include <glm/vec3.hpp>

namespace Stage
{
class LineRenderer;
class Transform;
} // namespace Stage

namespace Engine::Components
{

class DrawBezier : public Stage::Component
{
public:
    // The line breaks beyond this distance between its ends.
    static constexpr float BreakDistance = 8.0f;

    // The line renderer; the one on this object when unset.
    Stage::LineRenderer* lineRenderer = nullptr;
    // The sorting layer of the line (kept for the content; the client draws lines in one pass).
    int layerOrder = 0;
    int SEGMENT_COUNT = 50;
    bool isDrawing = false;
    Stage::WeakRef<Stage::GameObject> beginPoint; // the rod tip
    Stage::WeakRef<Stage::GameObject> endPoint;   // the hook
    Stage::Event<void()> brokenRobCallback;

    void Awake() override;
    void Update() override;

    void StartDraw(Stage::Transform& p0, Stage::Transform& p2);
    void StopDraw();
    // Draws the curve between the two points; false (after the broken-rod callbacks) when the line broke.
    bool DrawCurve();

    // The middle control point of the curve from p0 to p2.
    static glm::vec3 ControlPoint(const glm::vec3& p0, const glm::vec3& p2);
    static glm::vec3 CalculateLinearBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1);
    static glm::vec3 CalculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                   const glm::vec3& p2);
    static glm::vec3 CalculateCubicBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                               const glm::vec3& p2, const glm::vec3& p3);
};

} // namespace Engine::Components
