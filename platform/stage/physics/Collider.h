// The base of every collider component. A collider takes part in the
// physics world of its host while it is active and enabled: solid ones block
// bodies and characters, triggers report who enters, stays and leaves, and
// every one answers ray casts. Shapes stay in world axes (an object's
// rotation does not turn them); position and scale come from the transform.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/physics/PhysicsTypes.h"

namespace Stage
{

class PhysicsWorld;
class Rigidbody;

class Collider : public Component
{
public:
    bool isTrigger = false;
    // Offset of the shape's centre from the object's origin, in the object's local space.
    glm::vec3 center{0.0f};

    // The shape's box in world coordinates.
    virtual Bounds GetBounds() const = 0;
    // The ray against this shape only (a ray that starts inside does not hit it).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The body this collider moves with: a Rigidbody on its object or an ancestor.
    Rigidbody* AttachedRigidbody() const;
    // Whether this collider moves by itself (a body's, or a character's); triggers need one mover in a pair.
    virtual bool IsMover() const { return AttachedRigidbody() != nullptr; }
    int Layer() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual bool RaycastShape(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const;
    glm::vec3 WorldCenter() const;
    PhysicsWorld* World() const { return _world; }

    // Slab test of a ray against a box; false when the ray starts inside.
    static bool RayBox(const Ray& ray, const Bounds& box, float maxDistance, float& distance, glm::vec3& normal);

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    mutable Rigidbody* _body = nullptr;
    mutable unsigned _bodyEpoch = ~0u;
    std::size_t _slot = 0; // its place in the world's list
};

} // namespace Stage
