// A particle effect on a scene object: while playing it emits particles over
// its duration (again and again when it loops), moves them under their
// velocity and gravity, and retires them when their lifetime is over. The
// particles are plain data; a renderer draws them and nothing else reads
// them back. It simulates in its per-frame hook, on game time.
#pragma once

#include "platform/stage/scene/Component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Stage
{

struct Particle
{
    glm::vec3 position{0.0f}; // world space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 0.1f;
    float rotation = 0.0f;        // degrees about the view axis
    float angularVelocity = 0.0f; // degrees per second
    float age = 0.0f;
    float lifetime = 1.0f;
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into the cycle
    int count = 10;
};

class ParticleSystem : public Component
{
public:
    // One cycle's length; a looping effect starts a new cycle when one ends.
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 1.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.1f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f; // times the world's 9.81 downwards
    float drag = 0.0f;
    float emissionRate = 10.0f; // particles per second of the cycle
    std::vector<ParticleBurst> bursts;
    // Emission shape: a sphere of this radius around the object; particles fly outwards.
    float shapeRadius = 0.0f;
    int maxParticles = 1000;

    void Play();
    // Stops emitting; the living particles run out (or are cleared at once).
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Emits count particles now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    float Time() const { return _time; }
    const std::vector<Particle>& Particles() const { return _particles; }

    // Moves the effect on by seconds (its per-frame hook calls this with the frame's game time).
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;

private:
    void EmitOne();
    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    int _cycle = 0;
};

} // namespace Stage
