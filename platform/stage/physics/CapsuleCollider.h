// A capsule collider: a segment along one axis (direction 0 x, 1 y, 2 z)
// swept by a sphere. height is the whole length, caps included. Ray casts
// meet the true capsule; sweeps and overlaps use its box.
#pragma once

#include "platform/stage/physics/Collider.h"

namespace Stage
{

class CapsuleCollider : public Collider
{
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds GetBounds() const override;
    // The world radius and the world end points of the inner segment.
    float WorldRadius() const;
    void Segment(glm::vec3& a, glm::vec3& b) const;

protected:
    bool RaycastShape(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const override;
};

} // namespace Stage
