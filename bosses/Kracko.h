#pragma once

#include "bosses/BossBase.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace dashfall {

class BossLifeBar;
class KrackoTentacle;

/// The first boss: a body with an eye and four tentacles. While a tentacle lives the body
/// cannot be hit; it glides between the centre and random points, and after each glide
/// the living tentacles fire streams while the body spins. When the last tentacle falls
/// the body opens and alternates spike charges and aimed eye volleys. Hunters come as
/// minions throughout.
class Kracko : public BossBase {
public:
    BossLifeBar* m_BossLifeBar = nullptr;
    /// Switched on at the start of each glide.
    engine::GameObject* m_AttackFeedbackParticle = nullptr;
    std::vector<KrackoTentacle*> m_Tentacles;
    /// The body's hit area; off during the first phase.
    engine::BoxCollider2D* m_BoxCollider = nullptr;
    /// The aimed shots leave from it in its facing.
    engine::GameObject* m_Eye = nullptr;
    float m_1_MoveCoolDown = 0.0f;
    float m_MoveSpeed = 0.0f;
    float m_DelayToShoot = 0.0f;
    /// Degrees per second of spin that each shooting tentacle adds.
    float m_RotationSpeed = 0.0f;
    /// False while tentacles are shooting; the first phase glides only when it is true.
    bool m_CanMoveRandom = true;
    float m_2_MoveCoolDown = 0.0f;
    std::int32_t m_FireLoops = 0;
    float m_FireRate = 0.0f;
    std::int32_t m_ThrustLoops = 0;
    float m_ThrustMoveSpeed = 0.0f;
    float m_EnemiesSpawnCoolDown = 0.0f;
    std::int32_t m_TentaclesLeft = 4;
    /// Hurts the player on contact while the spikes are out (template; may be null).
    engine::GameObject* m_Spikes = nullptr;

    engine::RoutineHandle firstPhaseRoutine;
    engine::RoutineHandle secondPhaseRoutine;
    engine::RoutineHandle spawnEnemiesRoutine;

    /// A glide is over this close to its target, world units.
    static constexpr float kArrivalDistance = 0.1f;
    /// A new glide target lies at least this far from the root, world units.
    static constexpr float kMinGlide = 3.0f;
    /// Spin of the spike charge, degrees per second.
    static constexpr float kSpikeSpin = 2000.0f;
    /// Out of the arena: where the body waits out its death.
    static constexpr engine::Vector3 kOffArena{200.0f, 0.0f, 0.0f};

    bool CanMoveRandom() const { return m_CanMoveRandom; }
    void SetCanMoveRandom(bool value) { m_CanMoveRandom = value; }
    std::int32_t TentaclesLeft() const { return m_TentaclesLeft; }
    /// Reaching 0 or less ends the first phase at once and opens the body.
    void SetTentaclesLeft(std::int32_t value);
    engine::Animator* animator() const { return m_Animator; }
    /// True from the fourth tentacle's death on.
    bool InSecondPhase() const { return m_SecondPhase; }
    /// Tentacles shooting right now: each adds m_RotationSpeed to the spin.
    int ShootingTentacles() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void TakeDamage(float damage) override;

protected:
    void CustomStart() override;
    engine::Routine Die() override;

private:
    friend class KrackoTentacle;

    engine::Routine FirstPhase();
    engine::Routine SecondPhase();
    engine::Routine SpawnEnemies();
    engine::Routine MoveToRandomPlaces(float speed);
    engine::Routine TentacleShoot();
    engine::Routine SpikeAttack();
    engine::Routine ShootTowardsPlayer();
    engine::GameObject& Root();
    engine::GameObject* Body();
    void SetAttack(bool on);
    void ShowSpikes(bool on);

    bool m_SecondPhase = false;
    bool m_SpikeSpinning = false;
};

}  // namespace dashfall
