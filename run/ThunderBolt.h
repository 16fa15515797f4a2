#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
struct Vector3;
}  // namespace engine

namespace dashfall {

class EnemyBase;

/// The spark's bolt. Its trigger is the spark's reach and travels with the machine; the
/// first enemy that comes within reach is zapped again and again until it dies or leaves
/// the scene, wherever it goes. One target at a time.
class ThunderBolt : public engine::Component {
public:
    /// Free to take a new target.
    bool m_CanCollide = true;
    /// The visible bolt (carries a particle system), moved between the spark and its target.
    engine::GameObject* m_Particle = nullptr;
    /// Rate per second of the bolt's approach.
    float m_ProjetilSpeed = 0.0f;
    /// Damage per strike; replaced by "SparkDamage" on the first frame.
    float m_Damage = 0.0f;
    /// Seconds between strikes; replaced by "SparkFireRate" on the first frame.
    float m_FireRate = 0.0f;
    /// The strike sound; found on the same object on the first frame.
    engine::AudioSource* m_Audio = nullptr;

    /// Particles per second while the bolt flies.
    static constexpr float kFlightEmissionRate = 300.0f;
    /// Seconds of game time each leg of the bolt's flight lasts.
    static constexpr float kFlightTime = 0.1f;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Zaps enemy every m_FireRate (plus the flight) while it is alive in the scene.
    engine::Routine ThunderStrike(EnemyBase* enemy);

private:
    /// The target still exists, is active in the scene and enabled. Checked on the object
    /// before the component is touched, so a target destroyed meanwhile is never read.
    bool IsInScene(const engine::GameObject* target, const EnemyBase* enemy) const;
    void SetEmission(engine::ParticleSystem* bolt, float rate) const;
    /// Moves the visible bolt one frame's share of the way to a world point.
    void MoveParticle(const engine::Vector3& goal, float deltaTime) const;
    void PlayStrike() const;
};

}  // namespace dashfall
