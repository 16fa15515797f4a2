/*
 * Maps a touch position to a fraction of the slider's screen rect, then to a value between the
 * bounds, and tells listeners when the value changes. Presses and drags enter through
 * FollowPointer; they and the public setters meet in Set, which stores the clamped result.
 */
#include "platform/ui/Slider.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Low() const {
    return std::min(minValue, maxValue);
}
float Slider::High() const {
    return std::max(minValue, maxValue);
}

// Rounding alone could leave the bounds: with 0.5 to 2.6, an input of 2.6 rounds to 3, so it is
// clamped again to the whole range 1 to 2.
float Slider::Clamped(float v) const {
    float c = Clamp(v, Low(), High());
    if (wholeNumbers) {
        const float lo = std::ceil(Low());
        const float hi = std::floor(High());
        if (lo <= hi) {  // bounds with no whole number between them keep the plain clamp
            c = Clamp(std::round(c), lo, hi);
        }
    }
    return c;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        return;
    }
    // Read through Value(), so the comparison uses the current bounds, not the raw stored number.
    const float before = Value();
    m_Value = Clamped(value);
    if (notify && m_Value != before) {
        onValueChanged.Invoke(m_Value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    const float span = High() - Low();
    return span > 0.0f ? (Value() - Low()) / span : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) {
        return;
    }
    SetValue(Low() + (High() - Low()) * Clamp01(t));
}

void Slider::FollowPointer(Vector2 screenPos) {
    const UIRect* rect = gameObject().GetComponent<UIRect>();
    if (!rect || !IsInteractable()) {
        return;
    }
    const Rect r = rect->ScreenRect();
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = r.width > 0.0f ? (screenPos.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            // A touch 30 px into a 120 px wide rect gives 1 - 0.25 = 0.75.
            t = r.width > 0.0f ? 1.0f - (screenPos.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = r.height > 0.0f ? (screenPos.y - r.y) / r.height : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = r.height > 0.0f ? 1.0f - (screenPos.y - r.y) / r.height : 0.0f;
            break;
    }
    SetNormalizedValue(t);
}

}  // namespace engine
