/*
 * Picks the indicator's sprite from the state of the double-reward timer.
 */
#include "screens/DoubleRewardFeedback.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "run/DoubleRewardTimer.h"

namespace dashfall {

void DoubleRewardFeedback::UpdateSprite() {
    engine::Image* image = gameObject().GetComponent<engine::Image>();
    if (!image) {
        return;
    }
    const std::string& sprite = DoubleRewardTimer::IsActive() ? m_UnlockedSprite : m_LockedSprite;
    // This runs every frame, so the name is assigned only when it changes.
    if (image->sprite != sprite) {
        image->sprite = sprite;
    }
}

}  // namespace dashfall
