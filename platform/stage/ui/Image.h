// A picture from the generated sprite set (icons, hearts, panels, buttons),
// tinted by its colour. A filled image shows only fillAmount of itself:
// horizontally, vertically or as a clock sweep (cool-downs, bars).
#pragma once

#include "platform/stage/ui/Graphic.h"

#include <string>

namespace Stage
{

enum class ImageType
{
    Simple,
    Sliced, // a panel: corners kept, middle stretched
    Filled,
};

enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

class Image : public Graphic
{
public:
    // The sprite's name ("" draws a plain rectangle of the colour).
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0; // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 top
    bool preserveAspect = false;

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

private:
    float _fillAmount = 1.0f;
};

} // namespace Stage
