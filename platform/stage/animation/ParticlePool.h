// A fixed pool of free-flying bits (crumbs, chips, sparks): each a small cube
// with a velocity, a spin, a texture window and a light level, falling under
// gravity until its life is over. Spawning from an exhausted pool yields
// null, so a burst simply comes out smaller. A static collider, when given,
// stops the bits on solid cells. Plain data; a renderer draws the live ones.
#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Stage
{

class IStaticCollider;

struct PooledParticle
{
    bool alive = false;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 rotation{0.0f};        // Euler degrees
    glm::vec3 angularVelocity{0.0f}; // degrees per second
    float size = 0.02f;
    glm::vec2 uvOffset{0.0f}; // the texture window drawn on the cube
    glm::vec2 uvSize{1.0f};
    int texture = 0;          // what the window is taken from (a voxel type, for instance)
    glm::vec4 color{1.0f};    // tint and light
    bool useGravity = true;
    float age = 0.0f;
    float lifetime = 0.5f;
};

class ParticlePool
{
public:
    explicit ParticlePool(std::size_t capacity = 256);

    // A cleared particle to fill in, or null when every one is in use.
    PooledParticle* Spawn();
    // Ages and moves the live particles by seconds; retires those whose life is over.
    void Update(float seconds);
    void Clear();

    std::size_t Capacity() const { return _particles.size(); }
    std::size_t LiveCount() const { return _live; }
    const std::vector<PooledParticle>& Particles() const { return _particles; }

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    const IStaticCollider* ground = nullptr;

private:
    std::vector<PooledParticle> _particles;
    std::size_t _live = 0;
    std::size_t _next = 0;
};

} // namespace Stage
