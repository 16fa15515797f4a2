#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A value between minValue and maxValue, shown as a bar filled by NormalizedValue().
/// A finger on it sets the value from its position along `direction`. The value is
/// always kept inside the bounds (and whole when wholeNumbers is set), also when the
/// bounds change later; a bound pair given in the wrong order is read as swapped.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float Value() const { return Clamped(m_Value); }
    /// Clamps (and rounds) the value; listeners hear of a change. A value that is not a
    /// number is ignored.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0 at the low bound, 1 at the high one (0 when the bounds are equal).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

protected:
    void OnPress(Vector2 screenPos) override { FollowPointer(screenPos); }
    void OnDrag(Vector2 screenPos) override { FollowPointer(screenPos); }

private:
    float Low() const;
    float High() const;
    float Clamped(float v) const;
    void Set(float value, bool notify);
    void FollowPointer(Vector2 screenPos);

    float m_Value = 0.0f;
};

}  // namespace engine
