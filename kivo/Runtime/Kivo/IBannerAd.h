// A banner is a native view over the game. Anchor is the point of the banner
// (fractions of its width and height) that Position places; Position and
// Size are pixels. All four are write-only.
#pragma once

#include "kivo/Runtime/Kivo/IAd.h"

#include <glm/vec2.hpp>

namespace Kivo
{

class IBannerAd : public virtual IAd
{
public:
    virtual void SetIsVisible(bool value) = 0;
    virtual void SetAnchor(glm::vec2 value) = 0;
    virtual void SetPosition(glm::vec2 value) = 0;
    virtual void SetSize(glm::vec2 value) = 0;
};

} // namespace Kivo
