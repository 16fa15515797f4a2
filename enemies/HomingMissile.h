#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class Collider2D;
}

namespace dashfall {

/// A missile that steers after the player. It turns a share of the way towards the
/// player every second, and since it steers at the unnormalised offset a far player
/// pulls its nose round faster than a near one. It explodes on the player, on a
/// barrier once it has flown long enough to be hitable, or by itself when its lifetime
/// is over.
class HomingMissile : public engine::Component {
public:
    /// Share of the way the heading turns towards the player per second (template).
    float m_AngularVelocity = 0.0f;
    /// World units per second (template).
    float m_MoveSpeed = 0.0f;
    /// Damage to the player and to a barrier.
    float m_Damage = 0.0f;
    /// Seconds after activation before it can hit a barrier (template).
    float m_TimeToBecomeHitable = 0.0f;
    /// Seconds after activation at which it explodes by itself.
    float m_LifeTime = 0.0f;
    /// Whether it can hit a barrier yet; the player is hit at any time.
    bool m_IsHitable = false;

    float Damage() const { return m_Damage; }
    void SetDamage(float v) { m_Damage = v; }
    float LifeTime() const { return m_LifeTime; }
    void SetLifeTime(float v) { m_LifeTime = v; }

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDisable() override;

private:
    engine::Routine HitableRoutine();
    engine::Routine SelfDestruct();
    /// An explosion where the missile is, and the missile back to the pool.
    void Destroy();
};

}  // namespace dashfall
