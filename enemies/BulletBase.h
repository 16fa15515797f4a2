#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class AudioSource;
class Collider2D;
}  // namespace engine

namespace dashfall {

/// The straight-flying enemy bullet: it flies along its own up axis at a fixed speed,
/// can hurt the player only once a short delay has passed since it was fired, and
/// returns itself to the pool when it hits the player or when its lifetime is over.
class BulletBase : public engine::Component {
public:
    /// Whether the bullet can hurt the player yet.
    bool m_IsHitable = false;
    /// Seconds after activation before it can hurt (template).
    float m_TimeToBecameHitable = 0.0f;
    /// World units per second (template).
    float m_Speed = 0.0f;
    /// Damage dealt to the player; most shooters overwrite it before activation.
    float m_Damage = 0.0f;
    /// Seconds after activation at which the bullet removes itself (template).
    float m_LifeTime = 0.0f;
    /// The firing sound, played on activation (template).
    engine::AudioSource* m_Audio = nullptr;

    bool IsHitable() const { return m_IsHitable; }
    void SetIsHitable(bool v) { m_IsHitable = v; }
    float Speed() const { return m_Speed; }
    void SetSpeed(float v) { m_Speed = v; }
    float Damage() const { return m_Damage; }
    void SetDamage(float v) { m_Damage = v; }

    void OnEnable() override;
    void Update() override;

protected:
    /// A hitable bullet that touches the player hurts it and leaves; anything else is
    /// flown through. Bullets with their own contact rule replace this.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine LifeRoutine();
    /// Works out the object's up axis again: its rotation changed since the last frame.
    void RefreshHeading(const engine::Quaternion& rotation);
    engine::Routine HitableRoutine();

    engine::Quaternion m_HeadingFor{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation is all zeros
    engine::Vector3 m_Heading;
};

}  // namespace dashfall
