// The six planes of a view, for skipping chunks and models out of sight.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Render
{

// Holds six planes facing inwards, taken from a view-projection matrix, and tests boxes against
// them. The planes are not normalised, since only the sign of a distance is used.
struct Frustum
{
    glm::vec4 planes[6];

    static Frustum FromViewProjection(const glm::mat4& m)
    {
        Frustum f;
        for (int i = 0; i < 3; ++i)
        {
            f.planes[i * 2] = glm::vec4(m[0][3] + m[0][i], m[1][3] + m[1][i], m[2][3] + m[2][i], m[3][3] + m[3][i]);
            f.planes[i * 2 + 1] =
                glm::vec4(m[0][3] - m[0][i], m[1][3] - m[1][i], m[2][3] - m[2][i], m[3][3] - m[3][i]);
        }
        return f;
    }
    bool SeesBox(const glm::vec3& lo, const glm::vec3& hi) const
    {
        for (const auto& p : planes)
        {
            // The corner furthest along the plane's normal: if even that one lies behind, the
            // whole box does.
            const glm::vec3 v(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
            if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
        }
        return true;
    }
};

} // namespace Render
