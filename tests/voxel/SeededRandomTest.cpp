/*
 * Checks that position-based random values and noise depend only on the seed and the position. Two
 * generators of one seed must agree exactly at every position tried, while one of another seed
 * must differ almost everywhere. Each test sweeps positions on both sides of zero, checks the
 * range of the values and judges the count of differences after the loop.
 */
#include "platform/voxel/Noise.h"
#include "platform/voxel/SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Voxel;

TEST(SeededRandom, SamePositionSameValueAndColumnsStepAlongY)
{
    const SeededRandom a(42), b(42), other(43);
    int differ = 0;
    double sum = 0.0;
    for (int i = -200; i < 200; ++i)
    {
        const glm::ivec3 p{i * 3, i - 7, -i * 5};
        const double v = a.Value(p);
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        EXPECT_EQ(v, b.Value(p));
        differ += v != other.Value(p);
        sum += v;
        // A column walked downwards gives the values of its cells.
        EXPECT_EQ(SeededRandom::FromLinear(a.Linear(p.x, p.y, p.z, 0) - 3 * SeededRandom::YStep), a.Value(p.x, p.y - 3, p.z));
        const glm::vec3 v3 = a.Vector(p, 16.0f);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(v3[k], 0.0f);
            EXPECT_LT(v3[k], 16.0f);
        }
    }
    // Of the 400 positions at most 9 may give both seeds the same value; a few chance matches are
    // no failure.
    EXPECT_GT(differ, 390);
    EXPECT_NEAR(sum / 400.0, 0.5, 0.06);
    // Streams restart from a position: the same draws every time.
    SeededRandom s(42), t(42);
    s.Restart({1, 2, 3});
    t.Restart({1, 2, 3});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.Next(), t.Next());
}

TEST(Noise, SeededAndBounded)
{
    const Noise a(5), b(5), c(6);
    int differ = 0;
    for (int i = 0; i < 500; ++i)
    {
        // x runs from -90 up to 94.63 and y from 13 down to -291.39, so both signs are sampled.
        const float x = static_cast<float>(i) * 0.37f - 90.0f, y = static_cast<float>(i) * -0.61f + 13.0f;
        const float v = a.Fractal2D(x, y, 4);
        EXPECT_EQ(v, b.Fractal2D(x, y, 4));
        EXPECT_LE(std::fabs(v), 1.0f);
        EXPECT_LE(std::fabs(a.Sample3D(x, y, x - y)), 1.01f);
        differ += v != c.Fractal2D(x, y, 4);
    }
    EXPECT_GT(differ, 450);
    // The split sum is the whole sum.
    EXPECT_NEAR((a.Octaves2D(3.3f, -1.7f, 0, 2) + a.Octaves2D(3.3f, -1.7f, 2, 4)) / Noise::FractalNorm(4),
                a.Fractal2D(3.3f, -1.7f, 4), 1e-6f);
    // Zero at lattice points.
    EXPECT_EQ(a.Sample2D(-4.0f, 7.0f), 0.0f);
}
