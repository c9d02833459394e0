/*
 * Carries a wanted velocity out on the creature's body once per physics step. Velocity stores the
 * value and the moving flag. FixedUpdate later passes the step length to OnProcess, which tests
 * stuck, beaten, moving and resting in that order and acts on the first that holds.
 */
#include "game/Creatures/Moveable.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/physics/PhysicsWorld.h"
#include "platform/stage/physics/Rigidbody.h"
#include "platform/stage/core/Time.h"
#include "platform/stage/scene/Transform.h"

namespace Creatures
{

void Moveable::Velocity(const glm::vec3& value)
{
    if (value == _velocity) return;
    _velocity = value;
    moving = value != glm::vec3(0.0f);
    if (velocityChangedCallback) velocityChangedCallback(value);
}

void Moveable::ForceStop() { Velocity({0.0f, _velocity.y, 0.0f}); }

void Moveable::Init()
{
    // Written directly, not through Velocity, so the listener is not told of this reset.
    _velocity = glm::vec3(0.0f);
    moving = false;
}

Stage::Rigidbody* Moveable::Body()
{
    if (_body == nullptr) _body = GetComponent<Stage::Rigidbody>();
    return _body;
}

void Moveable::SetKinematic(bool value)
{
    if (auto* body = Body()) body->isKinematic = value;
}

void Moveable::ForceMoveTo(const glm::vec3& position) { GetTransform().localPosition = position; }

void Moveable::OnProcess(float step)
{
    if (isStuck) return;
    Stage::Rigidbody* body = Body();
    if (isBeaten)
    {
        if (body != nullptr)
            if (auto* physics = Stage::PhysicsWorld::Of(&GetHost()))
                body->AddForce(physics->gravity * 6.0f, Stage::ForceMode::Acceleration);
        return;
    }
    if (moving)
    {
        // Only a rising creature is non-kinematic: with y at 5 it is placed through its transform,
        // with y at 0 or -1 it goes through MovePosition.
        if (body != nullptr) body->isKinematic = _velocity.y <= 0.0f;
        const glm::vec3 next = GetTransform().Position() + _velocity * step;
        if (body != nullptr && body->isKinematic)
            body->MovePosition(next);
        else
            GetTransform().SetPosition(next);
        return;
    }
    if (body != nullptr)
    {
        body->isKinematic = true;
        body->velocity = glm::vec3(0.0f);
    }
}

void Moveable::FixedUpdate()
{
    // The null test must come first, since IsAlive dereferences the entity; an object without one
    // still moves.
    if (Entity() != nullptr && !IsAlive()) return;
    OnProcess(static_cast<float>(Stage::Time::FixedDeltaTime));
}

} // namespace Creatures
