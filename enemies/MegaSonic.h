#pragma once

#include "enemies/EnemyBase.h"

namespace dashfall {

class MegaSonicGun;

/// A fighter that flies after the player, steering its nose towards it, while its gun
/// fires at a steady rate. A small steering factor makes it circle a player on the move;
/// a factor that reaches 1 in a frame points it straight at the player.
class MegaSonic : public EnemyBase {
public:
    /// Flight speed; it covers twice this many world units per second.
    float m_MoveSpeed = 0.0f;
    /// Steering factor towards the player, per second.
    float m_AngularSpeed = 0.0f;
    /// Its gun, on a child object (template).
    MegaSonicGun* m_Gun = nullptr;

    void Update() override;
    void OnDisable() override;

protected:
    void CustomStart() override;
};

}  // namespace dashfall
