// The sky's stars come out only at night: not on a dusk or dawn sky still lit
// by the sun's glow, all of them deep in the night.
#include "platform/render/DayLight.h"

#include <gtest/gtest.h>

TEST(DayLight, StarsShowOnlyOnceTheSunIsWellBelowTheHorizon)
{
    const struct
    {
        float hours;
        float minStars, maxStars;
    } cases[] = {
        {6.0f, 0, 0}, {12.0f, 0, 0}, {18.0f, 0, 0}, {18.22f, 0, 0}, {5.5f, 0, 0.2f}, {0.0f, 1, 1}, {22.0f, 0.9f, 1}, {2.0f, 0.9f, 1},
    };
    for (const auto& c : cases)
    {
        const float stars = Render::DayLight::At(c.hours).stars;
        EXPECT_GE(stars, c.minStars) << c.hours;
        EXPECT_LE(stars, c.maxStars) << c.hours;
    }
}
