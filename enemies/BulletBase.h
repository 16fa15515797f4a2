#pragma once

#include "platform/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace dashfall {

/// The straight-flying enemy bullet. For now the fields its shooters set; the flight and
/// the hit on the player come with the projectiles' own work.
class BulletBase : public engine::Component {
public:
    /// Whether the bullet can hurt the player yet.
    bool m_IsHitable = false;
    /// Seconds after activation before it can hurt.
    float m_TimeToBecameHitable = 0.0f;
    /// World units per second.
    float m_Speed = 0.0f;
    /// Damage dealt to the player; most shooters overwrite it before activation.
    float m_Damage = 0.0f;
    /// Seconds after activation at which the bullet removes itself.
    float m_LifeTime = 0.0f;
    engine::AudioSource* m_Audio = nullptr;

    bool IsHitable() const { return m_IsHitable; }
    void SetIsHitable(bool v) { m_IsHitable = v; }
    float Speed() const { return m_Speed; }
    void SetSpeed(float v) { m_Speed = v; }
    float Damage() const { return m_Damage; }
    void SetDamage(float v) { m_Damage = v; }
};

}  // namespace dashfall
