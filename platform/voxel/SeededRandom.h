// The world's seeded random: a value in [0, 1) that depends only on the seed
// and a position (the same position always gives the same value), a stream of
// next values, and a vector with components in [0, scale) from a position.
// Pure integer hashing, so every machine and thread draws the same numbers.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace Voxel
{

class SeededRandom
{
public:
    explicit SeededRandom(std::uint64_t seed = 0) : _seed(seed), _state(Mix(seed ^ 0x6A09E667F3BCC909ull)) {}

    std::uint64_t Seed() const { return _seed; }

    double Value(int x, int y, int z) const { return ToUnit(Hash(x, y, z, 0)); }
    double Value(const glm::ivec3& p) const { return Value(p.x, p.y, p.z); }
    // Components in [0, scale).
    glm::vec3 Vector(const glm::ivec3& p, float scale) const
    {
        return {static_cast<float>(ToUnit(Hash(p.x, p.y, p.z, 1)) * scale),
                static_cast<float>(ToUnit(Hash(p.x, p.y, p.z, 2)) * scale),
                static_cast<float>(ToUnit(Hash(p.x, p.y, p.z, 3)) * scale)};
    }
    // The next value of this random's own stream.
    double Next()
    {
        _state += 0x9E3779B97F4A7C15ull;
        return ToUnit(Mix(_state));
    }
    // Restarts the stream from a position (each chunk draws its own stream).
    void Restart(const glm::ivec3& p) { _state = Hash(p.x, p.y, p.z, 4); }

    std::uint64_t Hash(int x, int y, int z, std::uint64_t channel) const { return Avalanche(Linear(x, y, z, channel)); }

    // The hash in two steps, for walking a column: Linear(x, y - 1, z) == Linear(x, y, z) - YStep,
    // and Value(x, y, z) == FromLinear(Linear(x, y, z, 0)).
    static constexpr std::uint64_t YStep = 0x165667B19E3779F9ull;
    std::uint64_t Linear(int x, int y, int z, std::uint64_t channel) const
    {
        // A linear mix of the axes with distinct odd constants, then a full avalanche.
        std::uint64_t h = _seed * 0x9E3779B97F4A7C15ull + channel * 0xD6E8FEB86659FD93ull;
        h += static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) * 0xC2B2AE3D27D4EB4Full;
        h += static_cast<std::uint64_t>(static_cast<std::int64_t>(y)) * YStep;
        h += static_cast<std::uint64_t>(static_cast<std::int64_t>(z)) * 0x27D4EB2F165667C5ull;
        return h;
    }
    static double FromLinear(std::uint64_t linear) { return ToUnit(Avalanche(linear)); }

private:
    static std::uint64_t Avalanche(std::uint64_t h) { return Mix(h ^ (h >> 29)); }
    static std::uint64_t Mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    static double ToUnit(std::uint64_t v) { return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0); }

    std::uint64_t _seed;
    std::uint64_t _state;
};

} // namespace Voxel
