#pragma once

#include "enemies/EnemyBase.h"
#include "platform/routine/Routine.h"

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace dashfall {

class Barrier;
class BossLifeBar;

/// The third boss, guarded by a barrier that makes it immune. It hops between random
/// points and fires a homing missile from each launcher after each hop; missiles led into
/// the barrier break it. With the barrier down it charges the player, open to the dash,
/// and then raises the barrier again. Banners come as minions throughout. Its death hands
/// over to the run's long slow motion and pays nothing.
class TwinEagle : public EnemyBase {
public:
    /// Activated before each missile volley.
    engine::GameObject* m_AttackFeedbackParticle = nullptr;
    BossLifeBar* m_BossLifeBar = nullptr;
    /// Held with the boss; no operation uses it.
    engine::GameObject* m_SecondFormParticle = nullptr;
    /// Missile launchers; each fires along its own orientation.
    std::vector<engine::GameObject*> m_Guns;
    Barrier* m_Barrier = nullptr;
    float m_TimeBeginMove = 0.0f;
    float m_TimeToMove = 0.0f;
    float m_AngularVelocity = 0.0f;
    float m_TimeToReturnBarrier = 0.0f;
    /// Hop interpolation rate per second and charge speed in world units per second.
    float m_MoveSpeed = 0.0f;
    /// Hops per hop cycle (template).
    float m_MoveLoops = 0.0f;
    float m_FireRate = 0.0f;
    float m_HomingMissileLifeTime = 0.0f;
    float m_MinionSpawnCoolDown = 0.0f;
    /// Set once life falls below half; no operation reads it.
    bool m_SecondForm = false;
    /// Prepared on the set-up; never started.
    engine::RoutineHandle spawnEnemiesRoutine;

    static constexpr float kArrivalDistance = 0.1f;

    /// True while it charges with its barrier down.
    bool IsCharging() const { return m_Charging; }

    void OnEnable() override;
    void OnDisable() override;
    void TakeDamage(float damage) override;

protected:
    void CustomStart() override;
    engine::Routine Die() override;

private:
    engine::Routine CustomUpdate();
    engine::Routine SpecialBehaviour();
    engine::Routine SpawnEnemies();
    engine::Routine GoToRandomPlaces();
    engine::Routine ShootMissile(int loops);
    engine::Routine IncreaseSpeedWithNoBarrier();
    void Shoot(std::string_view projetilTag, engine::GameObject& from);
    engine::GameObject& Root();

    bool m_Charging = false;
};

}  // namespace dashfall
