// A banner that goes nowhere but keeps the same corner bookkeeping as a real one.
#pragma once

#include "kivo/Runtime/Kivo/IBannerAd.h"
#include "kivo/Runtime/Kivo/NullAd.h"

namespace Kivo
{

class NullBannerAd : public NullAd, public IBannerAd
{
public:
    void SetIsVisible(bool value) override { _visible = value; }
    void SetAnchor(glm::vec2 value) override;
    void SetPosition(glm::vec2 value) override;
    void SetSize(glm::vec2 value) override;

    bool IsVisible() const { return _visible; }
    glm::vec2 Anchor() const { return _anchor; }
    // The top-left corner.
    glm::vec2 Position() const { return _position; }
    glm::vec2 Size() const { return _size; }

private:
    bool _visible = false;
    glm::vec2 _anchor{0.0f, 0.0f};
    glm::vec2 _position{0.0f, 0.0f};
    glm::vec2 _size{0.0f, 0.0f};
};

} // namespace Kivo
