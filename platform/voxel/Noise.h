// Seeded gradient noise of our own, 2D and 3D, with fractal sums. The world
// needs a few noise evaluations per column and must give the same numbers on
// every machine for a seed: a tiny Perlin-style gradient noise over a seeded
// permutation is all that takes, costs a few nanoseconds per sample, and keeps
// the arithmetic in plain float operations we control.
#pragma once

#include <array>
#include <cstdint>

namespace Voxel
{

class Noise
{
public:
    explicit Noise(std::uint64_t seed = 0);

    // About -1..1, 0 at integer lattice points.
    float Sample2D(float x, float y) const;
    float Sample3D(float x, float y, float z) const;
    // Sum of octaves (each twice the frequency and half the amplitude), normalised to about -1..1.
    float Fractal2D(float x, float y, int octaves) const;
    // Octaves [from, to) of the same sum, not normalised; FractalNorm(octaves) normalises
    // the whole. Lets a caller sample the slow octaves on a coarse lattice.
    float Octaves2D(float x, float y, int from, int to) const;
    static float FractalNorm(int octaves);

private:
    std::array<std::uint8_t, 512> _perm{};
};

} // namespace Voxel
