#pragma once

#include "bosses/BossBase.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

#include <cstdint>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace dashfall {

class BossLifeBar;

/// The second boss. It drifts between random points of the arena and, after each spell
/// of moving, telegraphs for a second and attacks: a rain of bullets or homing missiles
/// in its first form, explosive orbs or a sweeping laser from half its life on. It keeps
/// calling minions through the wave spawner.
class Oracle : public BossBase {
public:
    BossLifeBar* m_BossLifeBar = nullptr;
    /// Seconds of moving between two attacks.
    float m_CoolDownToRandomAttack = 0.0f;
    std::int32_t m_RainLoops = 0;
    float m_RainFireRate = 0.0f;
    float m_RainSpeed = 0.0f;
    float m_MissileFireRate = 0.0f;
    /// Compared with a whole-number counter: 2.5 launches three.
    float m_MissileLoops = 0.0f;
    float m_MoveSpeed = 0.0f;
    float m_LaserBeamRotationSpeed = 0.0f;
    float m_LaserBeamAttackDuration = 0.0f;
    float m_AntecipationTime = 0.0f;
    /// Active only during the sweep (template).
    engine::GameObject* m_LaserBeam = nullptr;
    std::int32_t m_ExplosiveOrbLoops = 0;
    float m_ExplosiveOrbRate = 0.0f;
    engine::ParticleSystem* m_CentralOrb = nullptr;
    engine::ParticleSystem* m_ChargeEnergy = nullptr;
    engine::ParticleSystem* m_SecondFormParticle = nullptr;
    /// Activated one second before each attack.
    engine::GameObject* m_AttackFeedbackParticle = nullptr;
    float m_EnemySpawnRateFirstForm = 0.0f;
    float m_EnemySpawnRateSecondForm = 0.0f;
    /// No operation reads it.
    engine::Vector2 m_InitialPosition;
    /// The moving phase runs only while it is true; nothing clears it.
    bool m_CanMoveAround = true;
    bool m_FirstForm = true;
    /// Seconds of moving since the last attack.
    float counter = 0.0f;

    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kMinHop = 3.0f;
    static constexpr engine::Vector3 kOffArena{200.0f, 0.0f, 0.0f};

    /// Which attack runs now, for the display and the bot ("" between attacks).
    const char* CurrentAttack() const { return m_Attack; }

    void OnEnable() override;
    void OnDisable() override;
    /// The form switch.
    void Update() override;
    void TakeDamage(float damage) override;

protected:
    void CustomStart() override;
    engine::Routine Die() override;

private:
    engine::Routine MovingAround();
    engine::Routine Move();
    engine::Routine BulletRain();
    engine::Routine LauchMissile();
    engine::Routine ExplosiveOrbs();
    engine::Routine RotatingLaserBeam();
    engine::Routine SpawnEnemies();
    void ActivateSecondForm();
    engine::GameObject& Root();

    engine::RoutineHandle m_MovingRoutine;
    engine::RoutineHandle m_SpawnRoutine;
    const char* m_Attack = "";
};

}  // namespace dashfall
