/*
 * Answers box sweeps, box overlaps and ray casts against a grid of unit cells, cell n spanning n
 * to n + 1 on each axis. Each query rounds coordinates down to cell indices and asks IsSolidCell
 * about the candidates in turn. The box queries pull faces in by Eps, so touching a cell does not
 * count as overlapping it; the ray walk has no such margin.
 */
#include "platform/stage/physics/SolidCellCollider.h"

#include <cmath>
#include <limits>

namespace Stage
{

namespace
{
constexpr float Eps = 1e-4f;
int FloorInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilInt(float v) { return static_cast<int>(std::ceil(v)); }
} // namespace

glm::ivec3 SolidCellCollider::CellOf(const glm::vec3& p) { return {FloorInt(p.x), FloorInt(p.y), FloorInt(p.z)}; }

float SolidCellCollider::SweepBox(const Bounds& box, int axis, float delta) const
{
    if (delta == 0.0f) return 0.0f;
    const int a1 = (axis + 1) % 3;
    const int a2 = (axis + 2) % 3;
    // The cells the box covers across the move. A box standing flush against a wall at 3 has its
    // upper index at 2, so the wall does not stop it from sliding along.
    const int lo1 = FloorInt(box.min[a1] + Eps), hi1 = FloorInt(box.max[a1] - Eps);
    const int lo2 = FloorInt(box.min[a2] + Eps), hi2 = FloorInt(box.max[a2] - Eps);
    auto layerSolid = [&](int c) {
        glm::ivec3 cell;
        cell[axis] = c;
        for (int i = lo1; i <= hi1; ++i)
            for (int j = lo2; j <= hi2; ++j)
            {
                cell[a1] = i;
                cell[a2] = j;
                if (IsSolidCell(cell)) return true;
            }
        return false;
    };
    if (delta > 0.0f)
    {
        const float lead = box.max[axis];
        // Starts at the first layer beyond the leading face, so cells the box is already in never
        // hold it. With lead 2.5 and delta 1.2 only layer 3 is tested, and if solid the move is
        // cut to 0.5. A face up to Eps past a boundary still tests that layer, and the clamp to 0
        // then prevents a backward move.
        const int first = CeilInt(lead - Eps);
        const int last = CeilInt(lead + delta - Eps) - 1;
        for (int c = first; c <= last; ++c)
            if (layerSolid(c)) return std::max(0.0f, static_cast<float>(c) - lead);
        return delta;
    }
    const float lead = box.min[axis];
    // Mirrored for negative moves: the face that stops the box is the upper one of the cell, hence
    // c + 1 below.
    const int first = FloorInt(lead + Eps) - 1;
    const int last = FloorInt(lead + delta + Eps);
    for (int c = first; c >= last; --c)
        if (layerSolid(c)) return std::min(0.0f, static_cast<float>(c + 1) - lead);
    return delta;
}

bool SolidCellCollider::OverlapsBox(const Bounds& box) const
{
    const glm::ivec3 lo = CellOf(box.min + glm::vec3(Eps));
    const glm::ivec3 hi = CellOf(box.max - glm::vec3(Eps));
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x)
            for (int z = lo.z; z <= hi.z; ++z)
                if (IsSolidCell({x, y, z})) return true;
    return false;
}

bool SolidCellCollider::Raycast(const Ray& ray, float maxDistance, StaticRayHit& hit) const
{
    glm::ivec3 cell = CellOf(ray.origin);
    if (IsSolidCell(cell))
    {
        hit.distance = 0.0f;
        hit.point = ray.origin;
        hit.normal = -ray.direction;
        hit.cell = cell;
        return true;
    }
    // Grid walk: tMax is the distance to the next cell boundary on each axis.
    glm::ivec3 step;
    glm::vec3 tMax, tDelta;
    constexpr float Inf = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a)
    {
        const float d = ray.direction[a];
        if (d > 0.0f)
        {
            step[a] = 1;
            tDelta[a] = 1.0f / d;
            // From 2.25 with d = 0.5 the boundary at 3 is reached at 1.5, then another every 2.
            // Going negative, the first boundary is the cell's own lower face.
            tMax[a] = (static_cast<float>(cell[a] + 1) - ray.origin[a]) / d;
        }
        else if (d < 0.0f)
        {
            step[a] = -1;
            tDelta[a] = -1.0f / d;
            tMax[a] = (static_cast<float>(cell[a]) - ray.origin[a]) / d;
        }
        else
        {
            step[a] = 0;
            tDelta[a] = Inf;
            tMax[a] = Inf;
        }
    }
    while (true)
    {
        // Step across the nearest boundary; on a tie the lower axis goes first.
        int a = 0;
        if (tMax[1] < tMax[a]) a = 1;
        if (tMax[2] < tMax[a]) a = 2;
        const float t = tMax[a];
        if (!(t <= maxDistance)) return false;
        cell[a] += step[a];
        tMax[a] += tDelta[a];
        if (IsSolidCell(cell))
        {
            hit.distance = t;
            hit.point = ray.GetPoint(t);
            hit.normal = glm::vec3(0.0f);
            // The face that was crossed looks back against the step.
            hit.normal[a] = static_cast<float>(-step[a]);
            hit.cell = cell;
            return true;
        }
    }
}

} // namespace Stage
