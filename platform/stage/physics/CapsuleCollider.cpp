/*
 * Turns a capsule into world geometry: an inner segment along one world axis and a radius around
 * it. The box is that segment grown by the radius, and the ray test solves for the side cylinder
 * and both end spheres from the same two values, so a change to Segment or WorldRadius moves both.
 */
#include "platform/stage/physics/CapsuleCollider.h"

#include "platform/stage/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Stage
{

namespace
{
// An out-of-range direction falls back to 1 (y), so indexing a vec3 with the result stays in
// bounds.
int Axis(int direction) { return direction < 0 || direction > 2 ? 1 : direction; }

// Entry distance of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(const Ray& ray, const glm::vec3& c, float r, float& t)
{
    const glm::vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f) return false;
    // The direction has unit length, so the quadratic's leading coefficient is 1 and drops out.
    const float h = b * b - cc;
    if (h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}
} // namespace

float CapsuleCollider::WorldRadius() const
{
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    const int axis = Axis(direction);
    // The larger cross scale wins: axis 1 with scale (1, 2, 3) compares z and x and uses 3.
    return radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
}

void CapsuleCollider::Segment(glm::vec3& a, glm::vec3& b) const
{
    const int axis = Axis(direction);
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    const float r = WorldRadius();
    // height includes the caps: height 2 and radius 0.5 at scale 1 leave 0.5 each way. A capsule
    // shorter than its diameter becomes a sphere.
    const float half = std::max(0.0f, height * s[axis] * 0.5f - r);
    const glm::vec3 c = WorldCenter();
    glm::vec3 offset(0.0f);
    offset[axis] = half;
    a = c - offset;
    b = c + offset;
}

Bounds CapsuleCollider::GetBounds() const
{
    glm::vec3 a, b;
    Segment(a, b);
    const float r = WorldRadius();
    return {glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
}

bool CapsuleCollider::RaycastShape(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const
{
    glm::vec3 pa, pb;
    Segment(pa, pb);
    const float r = WorldRadius();
    // The capsule is the union of the side cylinder and the two end spheres; the first entry
    // into any of them is the entry into the whole.
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 bestNormal{0.0f};
    const glm::vec3 ba = pb - pa;
    const glm::vec3 oa = ray.origin - pa;
    const float baba = glm::dot(ba, ba);
    // Inside the capsule: no hit.
    {
        const float h = baba > 0.0f ? std::clamp(glm::dot(oa, ba) / baba, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = oa - ba * h;
        if (glm::dot(q, q) <= r * r) return false;
    }
    if (baba > 1e-12f)
    {
        const float bard = glm::dot(ba, ray.direction);
        const float baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(ray.direction, oa);
        const float oaoa = glm::dot(oa, oa);
        // Goes to zero when the ray runs along the segment; then the end spheres alone can be hit.
        const float a = baba - bard * bard;
        if (a > 1e-9f)
        {
            const float b = baba * rdoa - baoa * bard;
            const float c = baba * oaoa - baoa * baoa - r * r * baba;
            const float h = b * b - a * c;
            if (h >= 0.0f)
            {
                const float t = (-b - std::sqrt(h)) / a;
                const float y = baoa + t * bard;
                // y is the hit's place along the segment, scaled by baba; outside 0..baba the ray
                // met the endless cylinder beyond the capsule's sides.
                if (t >= 0.0f && y > 0.0f && y < baba)
                {
                    best = t;
                    const glm::vec3 p = ray.GetPoint(t);
                    bestNormal = glm::normalize(p - (pa + ba * (y / baba)));
                }
            }
        }
    }
    for (const glm::vec3& c : {pa, pb})
    {
        float t = 0.0f;
        if (RaySphere(ray, c, r, t) && t < best)
        {
            best = t;
            bestNormal = glm::normalize(ray.GetPoint(t) - c);
        }
    }
    if (!(best <= maxDistance)) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

} // namespace Stage
