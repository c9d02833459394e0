/*
 * Keeps a list of live particles: Burst and Puff append to it, Update moves them and drops the
 * expired, and AddTo turns the rest into boxes for a batch. The random numbers start from a fixed
 * state, so the same calls give the same particles.
 */
#include "platform/render/Particles.h"

#include "platform/render/ModelBatch.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Render
{

float Particles::Next()
{
    // This xorshift would stay at zero forever from a zero state, so the start value must not be
    // zero.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state & 0xFFFF) / 65535.0f;
}

void Particles::Burst(glm::vec3 centre, Stage::Color color, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const glm::vec3 off(Next() - 0.5f, Next() - 0.5f, Next() - 0.5f);
        const float k = 0.8f + 0.4f * Next();
        _live.push_back({centre + off * 0.6f, off * 4.0f + glm::vec3(0, 2.5f, 0), color * k, 0.08f + 0.06f * Next(),
                         0.5f + 0.4f * Next(), 0, 14.0f});
    }
}

void Particles::Puff(glm::vec3 centre, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const glm::vec3 off(Next() - 0.5f, Next() * 0.6f, Next() - 0.5f);
        const float grey = 0.75f + 0.2f * Next();
        // Negative gravity makes smoke gain upward speed.
        _live.push_back({centre + off, off * 0.8f + glm::vec3(0, 0.7f, 0), {grey, grey, grey, 0.85f},
                         0.15f + 0.12f * Next(), 0.8f + 0.5f * Next(), 0, -0.3f});
    }
}

void Particles::Update(float dt)
{
    for (auto& p : _live)
    {
        p.age += dt;
        p.velocity.y -= p.gravity * dt;
        p.position += p.velocity * dt;
    }
    _live.erase(std::remove_if(_live.begin(), _live.end(), [](const Particle& p) { return p.age >= p.life; }),
                _live.end());
}

void Particles::AddTo(ModelBatch& batch) const
{
    for (const auto& p : _live)
    {
        // Half the edge, shrinking with age: size 0.1 at half its life gives 0.0375.
        const float s = p.size * (1.0f - 0.5f * p.age / p.life) * 0.5f;
        batch.AddBox(glm::translate(glm::mat4(1.0f), p.position), glm::vec3(-s), glm::vec3(s), p.color, {1, 0});
    }
}

} // namespace Render
