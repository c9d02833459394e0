// The small value types the physics world speaks in: rays, axis-aligned
// boxes, ray hits, collisions, layer masks and the body options. Boxes are
// kept in world axes; the physics of this engine never rotates a shape.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace Stage
{

class Collider;
class Rigidbody;
class GameObject;
class Transform;
class IStaticCollider;

struct Ray
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length (the constructor normalises)

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalised(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalised(const glm::vec3& d)
    {
        const float len = glm::length(d);
        return len > 1e-12f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
};

// An axis-aligned box by its corners.
struct Bounds
{
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size)
    {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    Bounds Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
    Bounds Moved(const glm::vec3& d) const { return {min + d, max + d}; }
    void Encapsulate(const Bounds& o)
    {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    // Strict overlap: touching faces do not count.
    bool Intersects(const Bounds& o, float eps = 0.0f) const
    {
        return min.x < o.max.x - eps && max.x > o.min.x + eps && min.y < o.max.y - eps && max.y > o.min.y + eps &&
               min.z < o.max.z - eps && max.z > o.min.z + eps;
    }
    bool Contains(const glm::vec3& p) const
    {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

// Layers are numbers 0..31; masks are bit sets of them.
using LayerMask = std::uint32_t;
constexpr LayerMask AllLayers = 0xFFFFFFFFu;

enum class QueryTriggerInteraction
{
    UseGlobal,
    Ignore,
    Collide,
};

enum class ForceMode
{
    Force,          // mass-scaled, over the step
    Acceleration,   // over the step, mass ignored
    Impulse,        // mass-scaled, at once
    VelocityChange, // at once, mass ignored
};

enum class CollisionDetectionMode
{
    Discrete,              // moved, then pushed out of colliders it overlaps; voxels are always swept
    Continuous,            // swept against voxels and colliders: never passes through either
    ContinuousDynamic,     // as Continuous
    ContinuousSpeculative, // as Continuous (the sweep already finds the contact ahead of time)
};

struct RaycastHit
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    // The collider hit, or null when the hit is a cell of a static collider.
    Collider* collider = nullptr;
    const IStaticCollider* staticCollider = nullptr;
    // The cell of a static grid that was hit (only with staticCollider).
    glm::ivec3 cell{0};

    Rigidbody* GetRigidbody() const;
    Transform* GetTransform() const;
};

// One contact handed to OnCollisionEnter/Exit: the other party and where they met.
struct Collision
{
    Collider* collider = nullptr;                  // the other collider (null for a static grid)
    const IStaticCollider* staticCollider = nullptr; // the static grid met, when that is the other party
    GameObject* gameObject = nullptr;              // the other collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // pointing from the other party towards the receiver
    glm::vec3 relativeVelocity{0.0f};
};

} // namespace Stage
