// Short-lived bits: block fragments when a block breaks, a puff of smoke when
// a creature dies, torch sparks. Simulated on the main thread in the client's
// time, drawn as small lit boxes.
#pragma once

#include "platform/stage/core/Color.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Render
{

class ModelBatch;

class Particles
{
public:
    struct Particle
    {
        glm::vec3 position, velocity;
        Stage::Color color;
        float size, life, age;
        float gravity;
    };

    // Fragments flying out of a broken block.
    void Burst(glm::vec3 centre, Stage::Color color, int count);
    // Smoke rising where a creature died.
    void Puff(glm::vec3 centre, int count = 14);
    void Update(float dt);
    void AddTo(ModelBatch& batch) const;
    std::size_t Count() const { return _live.size(); }

private:
    float Next();
    std::vector<Particle> _live;
    std::uint32_t _state = 0x9E3779B9u;
};

} // namespace Render
