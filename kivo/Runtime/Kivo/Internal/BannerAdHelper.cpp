/*
 * Sends a banner's state over the bridge and keeps a local copy, so placement is worked out
 * without asking the native side.
 */
#include "kivo/Runtime/Kivo/Internal/BannerAdHelper.h"

#include "kivo/Runtime/Kivo/Internal/BridgeRecords.h"
#include "kivo/Runtime/Kivo/Utils.h"

namespace Kivo::Internal
{

BannerAdHelper::BannerAdHelper(IMessageBridge& bridge, MessageHelper helper, glm::vec2 size)
    : _bridge(&bridge), _helper(std::move(helper)), _size(size)
{
}

bool BannerAdHelper::IsLoaded() { return Utils::ToBool(_bridge->Call(_helper.IsLoaded(), "")); }

void BannerAdHelper::Load() { _bridge->Call(_helper.Load(), ""); }

void BannerAdHelper::SetIsVisible(bool value)
{
    _bridge->Call(_helper.SetVisible(), Utils::ToString(value));
    _visible = value;
}

void BannerAdHelper::SetPositionTopLeft(glm::vec2 value)
{
    // static_cast truncates toward zero.
    _bridge->Call(_helper.SetPosition(),
                  BridgeRecords::Write(PositionRequest{static_cast<int>(value.x), static_cast<int>(value.y)}));
    // Kept untruncated: 10.6 goes out as 10, but later moves start from 10.6 and rounding does not
    // build up.
    _position = value;
}

void BannerAdHelper::SetAnchor(glm::vec2 value)
{
    // For a 320x50 banner at (200, 100), going from anchor (0, 0) to (0.5, 1) moves the corner to
    // (40, 50).
    SetPositionTopLeft(_position - (value - _anchor) * _size);
    _anchor = value;
}

void BannerAdHelper::SetPosition(glm::vec2 value) { SetPositionTopLeft(value - _anchor * _size); }

void BannerAdHelper::SetSize(glm::vec2 value)
{
    // Must run while _size is still the old size. With anchor (0.5, 1), growing from 320x50 to
    // 320x100 moves the corner up by 50.
    SetPositionTopLeft(_position - (value - _size) * _anchor);
    _bridge->Call(_helper.SetSize(),
                  BridgeRecords::Write(SizeRequest{static_cast<int>(value.x), static_cast<int>(value.y)}));
    _size = value;
}

} // namespace Kivo::Internal
