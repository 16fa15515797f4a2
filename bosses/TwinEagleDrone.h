#pragma once

#include "enemies/EnemyBase.h"
#include "platform/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace dashfall {

/// A small shooting enemy of the Twin Eagle's family: it keeps turning away from the
/// player and fires standard bullets from its muzzle at a fixed rate.
class TwinEagleDrone : public EnemyBase {
public:
    /// The muzzle; bullets leave along its own up axis (template: it faces back, so the
    /// shots go at the player the drone turns away from).
    engine::GameObject* m_Gun = nullptr;
    float m_AngularSpeed = 0.0f;
    float m_FireRate = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void CustomStart() override;

private:
    engine::Routine ShootTowardsPlayer();
};

}  // namespace dashfall
