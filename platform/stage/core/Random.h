// The one seedable random source of the engine. Integer ranges exclude the
// upper bound (Range(0, 2) yields 0 or 1); float ranges include both bounds.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

namespace Stage
{

class Random
{
public:
    explicit Random(std::uint64_t seed = 0x5EED5EEDull);

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();

    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();

    // The process-wide instance game code draws from (seeded by the host).
    static Random& Shared();

private:
    std::uint64_t _state[4];
};

} // namespace Stage
