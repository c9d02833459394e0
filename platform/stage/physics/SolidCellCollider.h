// A static collider made of unit cells: cell (x, y, z) fills the cube from
// (x, y, z) to (x + 1, y + 1, z + 1). An implementation answers only "is
// this cell solid"; sweeps, overlaps and ray casts (a grid walk, so a ray
// never skips a cell however far it goes) are done here.
#pragma once

#include "platform/stage/physics/IStaticCollider.h"

#include <glm/vec3.hpp>

namespace Stage
{

class SolidCellCollider : public IStaticCollider
{
public:
    virtual bool IsSolidCell(const glm::ivec3& cell) const = 0;

    float SweepBox(const Bounds& box, int axis, float delta) const override;
    bool OverlapsBox(const Bounds& box) const override;
    // A ray that starts inside a solid cell hits it at distance 0.
    bool Raycast(const Ray& ray, float maxDistance, StaticRayHit& hit) const override;

    static glm::ivec3 CellOf(const glm::vec3& p);
};

} // namespace Stage
