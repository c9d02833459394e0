/*
 * Hands out particle slots from a vector sized once and moves the live ones. Spawn searches onward
 * from the slot after the last one given out, while Update ages, moves and retires. Both adjust
 * _live whenever they flip an alive flag, so LiveCount needs no scan.
 */
#include "platform/stage/animation/ParticlePool.h"

#include "platform/stage/physics/IStaticCollider.h"

namespace Stage
{

ParticlePool::ParticlePool(std::size_t capacity) : _particles(capacity) {}

PooledParticle* ParticlePool::Spawn()
{
    const std::size_t n = _particles.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        // With capacity 4 and _next at 3 the search visits slots 3, 0, 1, 2. With capacity 0 the
        // loop is not entered, so the modulo is not reached.
        const std::size_t k = (_next + i) % n;
        if (!_particles[k].alive)
        {
            _particles[k] = PooledParticle{};
            _particles[k].alive = true;
            _next = (k + 1) % n;
            ++_live;
            return &_particles[k];
        }
    }
    return nullptr;
}

void ParticlePool::Update(float seconds)
{
    if (seconds <= 0.0f) return;
    for (auto& p : _particles)
    {
        if (!p.alive) continue;
        p.age += seconds;
        if (p.age >= p.lifetime)
        {
            p.alive = false;
            --_live;
            continue;
        }
        if (p.useGravity) p.velocity += gravity * seconds;
        p.rotation += p.angularVelocity * seconds;
        const glm::vec3 delta = p.velocity * seconds;
        if (ground != nullptr)
        {
            const float h = p.size * 0.5f;
            Bounds box{p.position - glm::vec3(h), p.position + glm::vec3(h)};
            // Vertical first, then each axis from where the last one left the box. A changed move
            // counts as a hit and ends the speed on that axis.
            for (int axis : {1, 0, 2})
            {
                const float moved = ground->SweepBox(box, axis, delta[axis]);
                if (moved != delta[axis])
                {
                    p.velocity[axis] = 0.0f;
                    if (axis == 1) p.angularVelocity = glm::vec3(0.0f);
                }
                glm::vec3 d(0.0f);
                d[axis] = moved;
                box = box.Moved(d);
            }
            p.position = box.Center();
        }
        else
        {
            p.position += delta;
        }
    }
}

void ParticlePool::Clear()
{
    for (auto& p : _particles) p.alive = false;
    _live = 0;
}

} // namespace Stage
