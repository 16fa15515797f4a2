#pragma once

#include "enemies/BombBatScriptable.h"
#include "enemies/EnemyBase.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace dashfall {

/// A stationary enemy that rests, charges, shows its warning ring and bursts four bullets
/// at once from its four muzzles, over and over.
class BombBat : public EnemyBase {
public:
    /// The charge effect, on from the charge until the burst.
    engine::GameObject* m_ChargeParticle = nullptr;
    /// The warning ring, on for the anticipation before the burst.
    engine::GameObject* m_EnergyCircle = nullptr;
    /// Muzzle points; the first four fire, each along its own up axis.
    std::vector<engine::GameObject*> m_Guns;
    /// Seconds of rest before each charge.
    float m_FireRate = 0.0f;
    /// Seconds the ring shows before the burst.
    float m_AntecipationTime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void CustomStart() override;

private:
    engine::Routine Explode();
    /// One bullet from each of the first four muzzles, in the same frame.
    void Fire();
};

}  // namespace dashfall
