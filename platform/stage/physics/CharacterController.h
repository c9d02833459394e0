// A capsule that moves only when told to: Move(motion) slides it against
// voxels and solid colliders, axis by axis (up and down first), and reports
// which sides stopped it. Bodies are blocked by it; it does not push them.
#pragma once

#include "platform/stage/physics/CapsuleCollider.h"

namespace Stage
{

enum CollisionFlags : unsigned
{
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

class CharacterController : public CapsuleCollider
{
public:
    // Only colliders and static grids on these layers stop it.
    LayerMask collisionMask = AllLayers;

    // Moves by motion (world units) and returns what stopped it.
    unsigned Move(const glm::vec3& motion);
    bool IsGrounded() const { return _grounded; }
    unsigned LastFlags() const { return _flags; }
    // The motion actually made by the last Move, per second of game time.
    glm::vec3 Velocity() const { return _velocity; }
    // The collider that stopped the last Move, if one did (null for a static grid).
    Collider* LastBlocker() const { return _blocker.Get(); }

    bool IsMover() const override { return true; }

private:
    bool _grounded = false;
    unsigned _flags = CollisionNone;
    glm::vec3 _velocity{0.0f};
    WeakRef<Collider> _blocker;
};

} // namespace Stage
