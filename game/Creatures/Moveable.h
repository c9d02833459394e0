// The wanted velocity of a creature and its application to the creature's
// body every physics step. The movers decide the velocity once a frame; this
// component only carries it out: nothing while stuck, extra gravity while
// knocked back, a kinematic move otherwise (non-kinematic while jumping).
#pragma once

#include "game/Engine/Components/EntityComponent.h"

#include <functional>
#include <glm/vec3.hpp>

namespace Stage
{
class Rigidbody;
}

namespace Creatures
{

class Moveable : public Engine::Components::EntityComponent
{
public:
    // Walking speed, world units per second (the creature's template).
    float speed = 1.0f;
    std::function<void(const glm::vec3&)> velocityChangedCallback;
    bool isBeaten = false;
    bool moving = false;
    bool isStuck = false;

    const glm::vec3& Velocity() const { return _velocity; }
    // Stores a changed velocity and tells the listener; an equal value does nothing.
    void Velocity(const glm::vec3& value);

    virtual void ForceStop();
    virtual void SetStuck(bool value) { isStuck = value; }
    virtual void Init();
    // One physics step of step seconds.
    virtual void OnProcess(float step);

    void IsBeaten(bool value) { isBeaten = value; }
    void SetKinematic(bool value);
    void ForceMoveTo(const glm::vec3& position);
    Moveable& OnVelocityChanged(std::function<void(const glm::vec3&)> callback)
    {
        velocityChangedCallback = std::move(callback);
        return *this;
    }
    Stage::Rigidbody* Body();

    void FixedUpdate() override;

private:
    glm::vec3 _velocity{0.0f};
    Stage::Rigidbody* _body = nullptr;
};

} // namespace Creatures
