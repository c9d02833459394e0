// A slider over a range (the volume settings). Pressing or dragging sets the
// value from the pointer's place along the slider; the fill and the handle
// follow the value. onValueChanged is raised only when the value changes.
#pragma once

#include "platform/stage/core/Delegate.h"
#include "platform/stage/ui/Selectable.h"

namespace Stage
{

class RectTransform;

class Slider : public Selectable, public IDragHandler
{
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    RectTransform* fillRect = nullptr;   // stretched from the left edge to the value
    RectTransform* handleRect = nullptr; // placed at the value
    Event<void(float)> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    float Clamp(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& event);

    float _value = 0.0f;
};

} // namespace Stage
