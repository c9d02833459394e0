// A body that the physics world moves each fixed step. A dynamic body falls
// under gravity, takes pushes and is swept against voxels and colliders; a
// kinematic body moves only where it is put (MovePosition or its transform)
// and blocks dynamic ones. Its shape is the box around the solid colliders
// that move with it.
#pragma once

#include "platform/stage/scene/Component.h"
#include "platform/stage/physics/PhysicsTypes.h"

#include <vector>

namespace Stage
{

class PhysicsWorld;

class Rigidbody : public Component
{
public:
    float mass = 1.0f;
    float drag = 0.0f;         // linear damping per second
    float angularDrag = 0.05f; // angular damping per second
    // Horizontal damping per second while resting on something (a body does not slide for ever).
    float groundFriction = 6.0f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // radians per second

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there at the next step. Dynamic: placed there at once.
    void MovePosition(const glm::vec3& position);
    glm::vec3 Position() const;

    // Whether something held it from below in the last step.
    bool IsGrounded() const { return _grounded; }
    // The solid colliders that move with this body.
    std::vector<Collider*> SolidColliders() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    glm::vec3 _pendingForce{0.0f};   // mass-scaled, over the next step
    glm::vec3 _pendingAccel{0.0f};   // over the next step
    glm::vec3 _pendingTorque{0.0f};  // over the next step
    glm::vec3 _pendingAngular{0.0f}; // at once
    bool _hasMoveTarget = false;
    glm::vec3 _moveTarget{0.0f};
    bool _grounded = false;
};

} // namespace Stage
