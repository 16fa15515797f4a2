#pragma once

#include "enemies/EnemyBase.h"
#include "platform/math/Quaternion.h"
#include "platform/routine/Routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace dashfall {

/// A stationary turret. Each cycle it swings its two hinged parts open, charges an orb
/// for its fire rate, fires one banner bullet from its fire point and swings the parts
/// shut again. Every spawn faces a new random direction; it never moves.
class Banner : public EnemyBase {
public:
    /// Muzzle effect, switched on at firing (template).
    engine::GameObject* m_Particle = nullptr;
    /// The two hinged parts that open before a shot and close after it (template).
    engine::GameObject* m_Axis_01 = nullptr;
    engine::GameObject* m_Axis_02 = nullptr;
    /// Where the bullet leaves and which way it flies (template).
    engine::GameObject* m_FireReference = nullptr;
    /// Open angles of the hinged parts about the screen axis, degrees (template).
    float m_Axis01_MaxRotation = 0.0f;
    float m_Axis02_MaxRotation = 0.0f;
    /// The charging orb, switched on for each charge (template).
    engine::GameObject* m_OrbGameobject = nullptr;
    /// The orb's particles; one charge effect lasts one fire rate.
    engine::ParticleSystem* m_Orb = nullptr;
    /// Opening speed: the hinge interpolation factor per second (template).
    float m_AntecipationTime = 0.0f;
    /// Seconds the orb charges before each shot.
    float m_FireRate = 0.0f;
    /// Set when enabled and by the cool-down; nothing of the banner reads it.
    bool m_CanFire = true;

    /// Hinge angles the parts close to after a shot, degrees.
    static constexpr float kClosedAxis01 = -11.0f;
    static constexpr float kClosedAxis02 = 1.0f;
    /// Closing speed: the hinge interpolation factor per second.
    static constexpr float kCloseSpeed = 10.0f;

    void OnEnable() override;
    void OnDisable() override;

    /// For the banner's animations: shows the muzzle effect.
    void EnableParticle();
    /// For the banner's animations: m_CanFire again after one fire rate.
    void StartCoolDown();

protected:
    void CustomStart() override;

private:
    engine::Routine SpecialBehaviour();
    engine::Routine PrepareToFire();
    engine::Routine Fire();
    engine::Routine CloseAfterFire();
    engine::Routine CoolDown();
    /// Swings both hinges towards their targets until either gets there.
    engine::Routine TurnHinges(engine::Quaternion target01, engine::Quaternion target02,
                               float speed);
};

}  // namespace dashfall
