#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace dashfall {

class FlyingSaucer;

/// The flying saucer's gun: after a pause it shows itself, fires a burst of bullets
/// from its own point along its own facing, and hides again, over and over.
class FlyingSaucerGun : public engine::Component {
public:
    /// Triggers "Attack" and "StopAttack" (template).
    engine::Animator* m_Animator = nullptr;
    /// The gun's picture, shown only during a burst (template).
    engine::SpriteRenderer* m_Renderer = nullptr;
    /// Its saucer, whose damage each bullet carries (template).
    FlyingSaucer* saucer = nullptr;
    /// Seconds before each shot of a burst.
    float m_FireRate = 0.0f;
    /// Shots per burst (a whole-number count compared with this).
    float m_FireLoops = 0.0f;
    /// Seconds between bursts.
    float m_DelayToFire = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Shoot();
    void ShowGun(bool show);
};

}  // namespace dashfall
