#pragma once

#include "enemies/EnemyBase.h"
#include "enemies/HyperFireScriptable.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace dashfall {

/// An enemy that chases the player and, after a warning, breathes a damaging fire while
/// speeding up.
class HyperFire : public EnemyBase {
public:
    /// Steering factor towards the player, per second.
    float m_AngularVelocity = 0.0f;
    /// World units per second while not breathing fire.
    float m_MoveSpeed = 0.0f;
    /// Seconds of rest between fire attacks (and before the first warning).
    float m_TimeToCharge = 0.0f;
    /// The speed in use this frame.
    float m_CurrentSpeed = 0.0f;
    /// World units per second while breathing fire.
    float m_InChargeMoveSpeed = 0.0f;
    /// Seconds the fire lasts.
    float m_ChargeLifeTime = 0.0f;
    /// Seconds the warning shows before the fire.
    float m_WarningFeedbackTime = 0.0f;
    /// Warning sparks.
    engine::ParticleSystem* m_Warning = nullptr;
    /// The fire stream.
    engine::ParticleSystem* m_FireCharge = nullptr;
    /// The glow that grows during the warning; its particles live the warning time.
    engine::ParticleSystem* m_ChargeOrb = nullptr;
    /// The fire's damage zone, active only while the fire burns.
    engine::GameObject* m_FireDamage = nullptr;
    /// The fire sound.
    engine::AudioSource* m_Audio = nullptr;
    /// The fire burns.
    bool m_IsCharging = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void CustomStart() override;

private:
    engine::Routine SpecialBehaviour();
    /// The object that moves and turns: the pooled root.
    engine::GameObject& Body() const;
};

}  // namespace dashfall
