// What the physics world asks of a static collider that is not a component:
// the voxel world plugs in this way. A static collider never moves; bodies
// are swept against it axis by axis and rays are cast into it.
#pragma once

#include "platform/stage/physics/PhysicsTypes.h"

namespace Stage
{

struct StaticRayHit
{
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::ivec3 cell{0};
};

class IStaticCollider
{
public:
    virtual ~IStaticCollider() = default;

    // The layer its hits belong to (masks of queries and bodies filter on it).
    virtual int Layer() const { return 0; }
    // How far (with the sign of delta, never beyond it) the box can move along axis (0 x, 1 y, 2 z)
    // before it enters the collider. A box already inside keeps moving freely out of it.
    virtual float SweepBox(const Bounds& box, int axis, float delta) const = 0;
    // Whether the box overlaps the collider (touching faces do not count).
    virtual bool OverlapsBox(const Bounds& box) const = 0;
    // The nearest hit along the ray within maxDistance.
    virtual bool Raycast(const Ray& ray, float maxDistance, StaticRayHit& hit) const = 0;
};

} // namespace Stage
