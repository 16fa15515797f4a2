#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace dashfall {

/// A stationary orb that glows for a warning time and then bursts into four banner
/// bullets, one from each of its gun points, and is gone.
class ExplosiveOrb : public engine::Component {
public:
    /// Seconds between appearing and bursting (template).
    float m_AntecipationTime = 0.0f;
    /// The muzzle points; each one's position and rotation give one bullet's start and
    /// direction. The first four fire (template).
    std::vector<engine::GameObject*> m_Guns;
    /// Carried with the template; the burst's bullets keep their own damage.
    float m_Damage = 0.0f;
    /// The charging glow shown with the orb; the orb does not drive it.
    engine::ParticleSystem* m_ChargeEnergy = nullptr;

    /// Bullets of one burst.
    static constexpr int kBulletsPerBurst = 4;

    void OnEnable() override;

private:
    engine::Routine Fire();
};

}  // namespace dashfall
