/*
 * Produces repeatable pseudo-random numbers from four 64-bit words of state. Seed fills the state,
 * NextU64 advances it, and the int, float and vector draws are all built on NextU64, so an extra
 * draw anywhere shifts what later callers of the same generator receive.
 */
#include "platform/stage/core/Random.h"

#include <cmath>

namespace Stage
{
namespace
{
// splitmix64 spreads one seed over the generator's state.
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must lie in 1..63: with 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed)
{
    // SplitMix takes the seed by reference and advances it, so the four words differ. Even seed 0
    // gives a state that is not all zero, a state xoshiro could not leave.
    for (auto& s : _state) s = SplitMix(seed);
}

// xoshiro256**: fast, small state, good statistical quality.
std::uint64_t Random::NextU64()
{
    const std::uint64_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span may not fit an int: INT_MIN to INT_MAX gives 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU64() % span));
}

float Random::Value()
{
    // 24 random bits over [0, 2^24] inclusive so that 1.0 can occur.
    const auto bits = static_cast<std::uint32_t>(NextU64() >> 40) % ((1u << 24) + 1u);
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere()
{
    for (;;)
    {
        // Points of the cube outside the ball are drawn again; about 52% are kept.
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere()
{
    for (;;)
    {
        glm::vec3 p = InsideUnitSphere();
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 1e-4f) return p / len;
    }
}

Random& Random::Shared()
{
    static Random shared;
    return shared;
}

} // namespace Stage
