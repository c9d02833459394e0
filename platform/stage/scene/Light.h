// A light: the sun (directional; its colour and intensity are the day light
// the world is tinted with) or a point light.
#pragma once

#include "platform/stage/core/Color.h"
#include "platform/stage/scene/Component.h"

namespace Stage
{

enum class LightType
{
    Directional,
    Point,
};

class Light : public Component
{
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;

    // The colour the world is lit with: colour times intensity.
    Color Effective() const { return {color.r * intensity, color.g * intensity, color.b * intensity, 1.0f}; }
};

} // namespace Stage
