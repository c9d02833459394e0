// The colours of the sky through the day: a light blue horizon under a deeper
// zenith by day, orange at dawn and dusk, dark blue at night with the moon
// opposite the sun. Fog takes the horizon's colour so the far edge of the
// world fades into the sky. The world's own tint comes from the sun light the
// game sets; SunColor is the fallback when no scene has one.
#pragma once

#include <glm/vec3.hpp>

namespace Render
{

struct DayLight
{
    glm::vec3 horizon{0.66f, 0.82f, 0.95f};
    glm::vec3 zenith{0.29f, 0.54f, 0.85f};
    glm::vec3 sunDirection{0.0f, 1.0f, 0.0f};
    glm::vec3 sunColor{1.0f};
    float night = 0; // 0 day .. 1 night
    // How much the stars show: none while the sun is up or its glow still lights the sky (dusk at
    // 18:00, dawn at 06:00), all of them once the sun is well below the horizon.
    float stars = 0;

    static DayLight At(float hours);
};

} // namespace Render
