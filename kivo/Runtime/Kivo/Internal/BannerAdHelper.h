// A native banner's placement. The native side places banners by their
// top-left corner in native pixels (y downwards); the helper keeps that
// corner, the anchor and the size, so that changing the anchor or the size
// leaves the anchored point where it was. Values go out truncated to ints.
#pragma once

#include "kivo/Runtime/Kivo/IMessageBridge.h"
#include "kivo/Runtime/Kivo/Internal/MessageHelper.h"

#include <glm/vec2.hpp>

namespace Kivo::Internal
{

class BannerAdHelper
{
public:
    BannerAdHelper(IMessageBridge& bridge, MessageHelper helper, glm::vec2 size);

    bool IsLoaded();
    void Load();
    void SetIsVisible(bool value);
    void SetAnchor(glm::vec2 value);
    void SetPosition(glm::vec2 value);
    void SetSize(glm::vec2 value);
    void SetPositionTopLeft(glm::vec2 value);

    bool IsVisible() const { return _visible; }
    glm::vec2 Anchor() const { return _anchor; }
    glm::vec2 Position() const { return _position; }
    glm::vec2 Size() const { return _size; }

private:
    IMessageBridge* _bridge;
    MessageHelper _helper;
    bool _visible = false;
    glm::vec2 _anchor{0.0f, 0.0f};
    glm::vec2 _position{0.0f, 0.0f};
    glm::vec2 _size;
};

} // namespace Kivo::Internal
