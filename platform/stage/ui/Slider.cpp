/*
 * Pointer input becomes a fraction of the slider's width, then a value in the range, and goes
 * through SetValue like a value set by code. SetValue clamps, moves the fill and handle, and
 * raises onValueChanged last.
 */
#include "platform/stage/ui/Slider.h"

#include "platform/stage/scene/GameObject.h"
#include "platform/stage/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Stage
{

float Slider::Clamp(float value) const
{
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN never equals _value; infinities also go to the
    // lower end.
    if (!std::isfinite(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value)
{
    const float v = Clamp(value);
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value)
{
    _value = Clamp(value);
    UpdateVisuals();
}

float Slider::NormalizedValue() const
{
    if (maxValue == minValue) return 0.0f;
    // Also works for a reversed range: with minValue 10 and maxValue 0, a value of 2.5 gives 0.75.
    return (_value - minValue) / (maxValue - minValue);
}

void Slider::UpdateVisuals()
{
    const float t = NormalizedValue();
    if (fillRect)
    {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
    }
    if (handleRect)
    {
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
    }
}

void Slider::SetFromPointer(const PointerEventData& event)
{
    if (!Interactable()) return;
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->ScreenRect();
    if (r.width <= 0) return;
    // A pointer at x 150 on a slider starting at 100 and 200 wide gives 0.25; past either end it
    // holds at 0 or 1.
    SetNormalizedValue(std::clamp((event.position.x - r.x) / r.width, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEventData& event)
{
    Selectable::OnPointerDown(event);
    if (event.button == 0) SetFromPointer(event);
}

void Slider::OnDrag(PointerEventData& event)
{
    if (event.button == 0) SetFromPointer(event);
}

} // namespace Stage
