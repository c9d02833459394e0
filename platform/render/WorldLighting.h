// What the world is lit and fogged with in one frame, shared by the chunk
// and model passes.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Render
{

struct WorldLighting
{
    glm::mat4 viewProjection{1.0f};
    glm::vec3 camera{0.0f};
    glm::vec3 sunColor{1.0f};
    glm::vec3 torchColor{1.0f, 0.78f, 0.5f};
    glm::vec3 fogColor{0.7f, 0.8f, 0.95f};
    float fogStart = 60, fogEnd = 120;
};

} // namespace Render
