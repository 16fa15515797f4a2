#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class GameObject;
}  // namespace engine

namespace dashfall {

/// The cyber explosion: dropped where the machine was, it charges up, bursts for a short
/// window in which its circle hurts every enemy whose contact begins (through the Damage
/// component on the same object), lingers and returns itself to the pool.
class CyberExplosion : public engine::Component {
public:
    /// The build-up effect.
    engine::GameObject* m_Charge = nullptr;
    /// The blast effect.
    engine::GameObject* m_Explosion = nullptr;
    /// The blast's trigger circle, on only while the blast hurts.
    engine::CircleCollider2D* m_Collider = nullptr;
    /// The explosion sound; found on the same object on the first frame.
    engine::AudioSource* m_Audio = nullptr;

    /// Seconds of game time from the drop to the blast.
    static constexpr float kChargeTime = 1.5f;
    /// Seconds the blast hurts.
    static constexpr float kDamageWindow = 0.3f;
    /// Seconds the blast stays on screen after it stops hurting.
    static constexpr float kLingerTime = 2.0f;

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine Detonate();
};

}  // namespace dashfall
