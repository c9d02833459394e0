/*
 * Keeps a list of particles that Simulate ages, moves and prunes before it emits new ones, so
 * those born in a step first move in the next. Play resets the cycle clock and the emission carry;
 * after Stop, Simulate still moves what is left. Steady emission and bursts both go through
 * EmitOne, which drops particles beyond maxParticles.
 */
#include "platform/stage/animation/ParticleSystem.h"

#include "platform/stage/scene/Host.h"
#include "platform/stage/scene/Transform.h"

#include <algorithm>

namespace Stage
{

void ParticleSystem::Awake()
{
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(static_cast<float>(GetHost().GetTime().deltaTime)); }

void ParticleSystem::Play()
{
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    _cycle = 0;
    // Bursts at the very start go out at once.
    for (const auto& b : bursts)
        if (b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear)
{
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Random& random = GetHost().GetRandom();
    Particle p;
    const glm::vec3 dir = random.OnUnitSphere();
    p.position = GetTransform().Position() + dir * (shapeRadius * random.Value());
    p.velocity = dir * random.Range(startSpeedMin, startSpeedMax);
    p.size = random.Range(startSizeMin, startSizeMax);
    p.lifetime = std::max(1e-3f, random.Range(startLifetimeMin, startLifetimeMax));
    p.color = startColor;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0.0f) return;
    // Age and move what is alive.
    const glm::vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    for (auto& p : _particles)
    {
        p.age += seconds;
        p.velocity += g * seconds;
        // For positive drag the factor stays above zero, so a long step cannot reverse a particle:
        // drag 2 over 0.5 s halves its speed.
        if (drag > 0.0f) p.velocity *= 1.0f / (1.0f + drag * seconds);
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    if (!_playing) return;
    // Emit over the cycle, cycle by cycle.
    float left = seconds;
    while (left > 0.0f && _playing)
    {
        // A step may cross a cycle's end: with duration 1, _time 0.9 and 0.3 s left, a looping
        // effect takes 0.1, wraps, then takes 0.2.
        const float span = std::min(left, std::max(0.0f, duration - _time));
        const float from = _time;
        _time += span;
        left -= span;
        _emitCarry += emissionRate * span;
        // The fraction is carried over: at 10 per second and 0.016 s a frame, the seventh frame
        // reaches 1.12, emits one and keeps 0.12.
        const int n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
        // The span's start is excluded; bursts at time 0 are sent by Play and by the wrap below.
        for (const auto& b : bursts)
            if (b.time > from && b.time <= _time) Emit(b.count);
        if (_time >= duration)
        {
            if (!loop)
            {
                _playing = false;
                break;
            }
            _time = 0.0f;
            ++_cycle;
            for (const auto& b : bursts)
                if (b.time <= 0.0f) Emit(b.count);
            // A zero duration takes nothing off left, so without this break the loop would not
            // end.
            if (duration <= 0.0f) break;
        }
    }
}

} // namespace Stage
