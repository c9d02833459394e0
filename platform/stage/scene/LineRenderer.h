// A line through points (the fishing line, outlines): width and colour at the
// start and the end, points in world space or in the object's space.
#pragma once

#include "platform/stage/scene/Renderer.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Stage
{

class LineRenderer : public Renderer
{
public:
    int PositionCount() const { return static_cast<int>(_points.size()); }
    void SetPositionCount(int count) { _points.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    void SetPosition(int index, const glm::vec3& p)
    {
        if (index >= 0 && index < PositionCount()) _points[static_cast<std::size_t>(index)] = p;
    }
    glm::vec3 GetPosition(int index) const
    {
        return index >= 0 && index < PositionCount() ? _points[static_cast<std::size_t>(index)] : glm::vec3(0.0f);
    }
    void SetPositions(std::vector<glm::vec3> points) { _points = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return _points; }

    float startWidth = 0.02f;
    float endWidth = 0.02f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

private:
    std::vector<glm::vec3> _points;
};

} // namespace Stage
