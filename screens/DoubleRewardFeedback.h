#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace dashfall {

/// The double-reward indicator: the image on the same object shows the unlocked sprite
/// while the doubled Data payout is active, the locked one otherwise. It looks again in
/// every frame, so the end of the double reward shows within a frame without any event.
class DoubleRewardFeedback : public engine::Component {
public:
    /// Sprite names (scene).
    std::string m_LockedSprite;
    std::string m_UnlockedSprite;

    void OnEnable() override { UpdateSprite(); }
    void Update() override { UpdateSprite(); }

    void UpdateSprite();
};

}  // namespace dashfall
