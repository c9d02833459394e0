/*
 * Turns pushes into velocity changes or into sums held for the next physics step, and enters the
 * body into the host's world while it is enabled. Impulse and VelocityChange act at once; Force
 * and Acceleration only accumulate, so repeated calls add up. SolidColliders gathers the shape
 * that moves with the body.
 */
#include "platform/stage/physics/Rigidbody.h"

#include "platform/stage/physics/Collider.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/physics/PhysicsWorld.h"

namespace Stage
{

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    // A zero or negative mass counts as 1e-6, so the Impulse case never divides by zero. With mass
    // 2, an impulse of 6 adds 3 to the velocity.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode)
    {
    case ForceMode::Force: _pendingForce += force; break;
    case ForceMode::Acceleration: _pendingAccel += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    // Bodies here have a unit inertia per unit of mass: torque turns like force moves.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode)
    {
    // Divided by mass already here, while _pendingForce keeps the undivided force.
    case ForceMode::Force: _pendingTorque += torque / m; break;
    case ForceMode::Acceleration: _pendingTorque += torque; break;
    case ForceMode::Impulse: angularVelocity += torque / m; break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void Rigidbody::MovePosition(const glm::vec3& position)
{
    if (isKinematic)
    {
        _hasMoveTarget = true;
        _moveTarget = position;
    }
    else
    {
        GetTransform().SetPosition(position);
    }
}

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }

std::vector<Collider*> Rigidbody::SolidColliders() const
{
    std::vector<Collider*> all;
    GetGameObject().GetComponentsInChildren<Collider>(all);
    std::vector<Collider*> out;
    // The search can also reach colliders attached to another body further down; the
    // AttachedRigidbody test leaves those out.
    for (auto* c : all)
        if (!c->isTrigger && c->IsActiveAndEnabled() && c->AttachedRigidbody() == this) out.push_back(c);
    return out;
}

void Rigidbody::OnEnable()
{
    if (auto* world = PhysicsWorld::Of(&GetHost())) world->Register(this);
}

void Rigidbody::OnDisable()
{
    if (_world != nullptr) _world->Unregister(this);
}

} // namespace Stage
