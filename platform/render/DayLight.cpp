/*
 * Turns an hour of the day into the sky's colours, the sun's direction and the strength of night
 * and stars. Nearly all of it follows from the sun's elevation: smooth ramps blend night into day,
 * and a bell curve centred on the horizon lays the dusk tint over both.
 */
#include "platform/render/DayLight.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Render
{

namespace
{
glm::vec3 Rgb(unsigned hex)
{
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f};
}
float SmoothStep(float a, float b, float x)
{
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
} // namespace

DayLight DayLight::At(float hours)
{
    // The second fmod brings negative hours into range: -1 becomes 23.
    hours = std::fmod(std::fmod(hours, 24.0f) + 24.0f, 24.0f);
    // The sun rises at 6 in the east (+x), stands highest at 12, sets at 18.
    const float angle = (hours - 6.0f) / 12.0f * 3.14159265f;
    const float elevation = std::sin(angle);
    DayLight d;
    d.sunDirection = glm::normalize(glm::vec3(std::cos(angle), elevation, 0.35f));
    // At 6:00 the elevation is 0, so t is 0.4 and day about 0.35.
    const float day = SmoothStep(-0.2f, 0.3f, elevation);
    const float glow = std::exp(-(elevation / 0.22f) * (elevation / 0.22f));
    d.night = 1.0f - day;
    // The edges run downwards, so the ramp rises as the sun sinks: 0 at -0.12, 1 at -0.32.
    d.stars = SmoothStep(-0.12f, -0.32f, elevation);

    const glm::vec3 dayHorizon = Rgb(0xA9D3F2), dayZenith = Rgb(0x4A88D6);
    const glm::vec3 nightHorizon = Rgb(0x18224A), nightZenith = Rgb(0x060A1C);
    const glm::vec3 duskHorizon = Rgb(0xF49A5A), duskZenith = Rgb(0x4A5A9A);
    d.horizon = glm::mix(glm::mix(nightHorizon, dayHorizon, day), duskHorizon, glow * 0.85f);
    d.zenith = glm::mix(glm::mix(nightZenith, dayZenith, day), duskZenith, glow * 0.5f);
    const glm::vec3 noon(1.0f, 0.97f, 0.9f), dusk(1.0f, 0.66f, 0.42f), moon(0.16f, 0.2f, 0.36f);
    d.sunColor = glm::mix(glm::mix(moon, noon, day), dusk * std::max(day, 0.35f), glow * 0.7f);
    return d;
}

} // namespace Render
