/*
 * Holds the point corner + anchor * size still when anchor or size changes: position 100, anchor
 * 0.5 and size 320 give corner -60, and resizing to 300 moves it to -50.
 */
#include "kivo/Runtime/Kivo/NullBannerAd.h"

namespace Kivo
{

void NullBannerAd::SetAnchor(glm::vec2 value)
{
    _position = _position - (value - _anchor) * _size;
    _anchor = value;
}

void NullBannerAd::SetPosition(glm::vec2 value) { _position = value - _anchor * _size; }

void NullBannerAd::SetSize(glm::vec2 value)
{
    _position = _position - (value - _size) * _anchor;
    _size = value;
}

} // namespace Kivo
