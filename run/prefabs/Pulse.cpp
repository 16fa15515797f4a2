/*
 * Loops a phase through 0 to 1 and maps it to scale and opacity.
 */
#include "run/prefabs/Pulse.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace dashfall {

void Pulse::OnEnable() {
    m_Phase = 0.0f;
    Apply();
}

void Pulse::Update() {
    if (period > 0.0f) {
        // Keeps the overshoot: 0.95 + 0.11 s / 1.1 s = 1.05 wraps to 0.05, without a hitch.
        m_Phase = std::fmod(m_Phase + engine::Time::UnscaledDeltaTime() / period, 1.0f);
    }
    Apply();
}

void Pulse::Apply() const {
    const float scale = fromScale + (toScale - fromScale) * m_Phase;
    gameObject().SetLocalScale({scale, scale, 1.0f});
    if (image) {
        image->color.a = 1.0f - m_Phase;
    }
}

}  // namespace dashfall
