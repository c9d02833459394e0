/*
 * Turns a seed into a shuffled table of the values 0 to 255 and makes gradient noise from it. A
 * sample finds the lattice cell around the point, hashes the cell's corners through the table to
 * pick a gradient for each, and blends the corners' contributions with smoothed weights. The
 * fractal sums call the 2D sampler at doubling frequencies. The constructor fills the table and
 * the samplers only read it.
 */
#include "platform/voxel/Noise.h"

#include <cmath>
#include <numeric>

namespace Voxel
{
namespace
{

// floor without the library call (the build targets plain x86-64, where floorf is not inlined).
inline int FastFloor(float v)
{
    // The cast cuts toward zero, so a negative fraction lands one too high: -1.5 gives -1 and is
    // corrected to -2, while -2.0 stays. v must fit in an int.
    const int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Eight directions for 2D, read from tables rather than branched on.
constexpr float G2x[8] = {1, 1, -1, -1, 1, -1, 0, 0};
constexpr float G2y[8] = {1, -1, 1, -1, 0, 0, 1, -1};
inline float Grad2(std::uint8_t h, float x, float y) { return G2x[h & 7] * x + G2y[h & 7] * y; }

inline float Grad3(std::uint8_t h, float x, float y, float z)
{
    // Values 0 to 3 combine x with y, 4 to 7 x with z, 8 to 11 y with z; the low two bits pick the
    // signs. For h = 17, k is 5 and the result is z - x.
    const int k = h % 12;
    const float u = k < 8 ? x : y;
    const float v = k < 4 ? y : (k == 12 || k == 14 ? x : z);
    return ((k & 1) ? -u : u) + ((k & 2) ? -v : v);
}

} // namespace

Noise::Noise(std::uint64_t seed)
{
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    // Fisher-Yates with splitmix64: the same permutation for a seed everywhere.
    std::uint64_t s = seed;
    for (int i = 255; i > 0; --i)
    {
        s += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const int j = static_cast<int>(z % static_cast<std::uint64_t>(i + 1));
        std::swap(p[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(j)]);
    }
    // Stored twice so that a table value plus a masked coordinate plus 1, at most 255 + 255 + 1 =
    // 511, needs no second mask.
    for (int i = 0; i < 512; ++i) _perm[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i & 255)];
}

float Noise::Sample2D(float x, float y) const
{
    const int ix = FastFloor(x), iy = FastFloor(y);
    // The mask also wraps negative cells, -1 to 255, so the pattern repeats every 256 units.
    const int xi = ix & 255, yi = iy & 255;
    x -= static_cast<float>(ix);
    y -= static_cast<float>(iy);
    const float u = Fade(x), v = Fade(y);
    const auto& P = _perm;
    const std::uint8_t a = P[static_cast<std::size_t>(xi)], b = P[static_cast<std::size_t>(xi + 1)];
    const std::uint8_t aa = P[static_cast<std::size_t>(a + yi)], ab = P[static_cast<std::size_t>(a + yi + 1)];
    const std::uint8_t ba = P[static_cast<std::size_t>(b + yi)], bb = P[static_cast<std::size_t>(b + yi + 1)];
    const float r = Lerp(Lerp(Grad2(aa, x, y), Grad2(ba, x - 1, y), u),
                         Lerp(Grad2(ab, x, y - 1), Grad2(bb, x - 1, y - 1), u), v);
    return r * 0.7071f;
}

float Noise::Sample3D(float x, float y, float z) const
{
    const int ix = FastFloor(x), iy = FastFloor(y), iz = FastFloor(z);
    const int X = ix & 255, Y = iy & 255, Z = iz & 255;
    x -= static_cast<float>(ix);
    y -= static_cast<float>(iy);
    z -= static_cast<float>(iz);
    const float u = Fade(x), v = Fade(y), w = Fade(z);
    const auto& P = _perm;
    auto at = [&](int i) { return P[static_cast<std::size_t>(i)]; };
    const int A = at(X) + Y, AA = at(A) + Z, AB = at(A + 1) + Z;
    const int B = at(X + 1) + Y, BA = at(B) + Z, BB = at(B + 1) + Z;
    return Lerp(Lerp(Lerp(Grad3(at(AA), x, y, z), Grad3(at(BA), x - 1, y, z), u),
                     Lerp(Grad3(at(AB), x, y - 1, z), Grad3(at(BB), x - 1, y - 1, z), u), v),
                Lerp(Lerp(Grad3(at(AA + 1), x, y, z - 1), Grad3(at(BA + 1), x - 1, y, z - 1), u),
                     Lerp(Grad3(at(AB + 1), x, y - 1, z - 1), Grad3(at(BB + 1), x - 1, y - 1, z - 1), u), v),
                w);
}

float Noise::Octaves2D(float x, float y, int from, int to) const
{
    float sum = 0.0f;
    for (int i = from; i < to; ++i)
    {
        // Matches Fractal2D octave for octave, so [0, 2) and [2, n) add up to the whole sum. The
        // shift needs i from 0 to 30.
        const float f = static_cast<float>(1 << i);
        const float amplitude = 1.0f / f;
        sum += amplitude * Sample2D(x * f + static_cast<float>(i) * 17.31f, y * f - static_cast<float>(i) * 9.73f);
    }
    return sum;
}

float Noise::FractalNorm(int octaves)
{
    float norm = 0.0f, amplitude = 1.0f;
    for (int i = 0; i < octaves; ++i, amplitude *= 0.5f) norm += amplitude;
    return norm;
}

float Noise::Fractal2D(float x, float y, int octaves) const
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave is shifted so lattice zeros do not line up.
        sum += amplitude * Sample2D(x + static_cast<float>(i) * 17.31f, y - static_cast<float>(i) * 9.73f);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    // Needs at least one octave, or norm is 0; three give 1 + 0.5 + 0.25 = 1.75.
    return sum / norm;
}

} // namespace Voxel
