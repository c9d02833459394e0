// A label. The client draws it in the game's one sans-serif font, with a
// dark shadow so it reads over bright sky. Size is in canvas units. Labels
// let the pointer through unless told otherwise.
#pragma once

#include "platform/stage/ui/Graphic.h"

#include <string>

namespace Stage
{

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic
{
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string value) : text(std::move(value)) { raycastTarget = false; }

    std::string text;
    float fontSize = 28.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool shadow = true;
};

} // namespace Stage
