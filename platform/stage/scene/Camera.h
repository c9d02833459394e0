// A view of the world: field of view, clip planes and the object's transform
// (the camera's local position under the player is how the game switches
// between first and third person). The main camera is the enabled camera
// tagged "MainCamera", else the first enabled one.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Stage
{

class Host;

class Camera : public Component
{
public:
    float fieldOfView = 70.0f; // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 400.0f;
    Color backgroundColor = Color::Hex(0x87B8E8FF);
    int depth = 0;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    static Camera* Main(Host& host);
};

} // namespace Stage
