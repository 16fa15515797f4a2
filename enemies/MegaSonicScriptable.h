#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning asset of the mega sonic and its gun.
struct MegaSonicScriptable : EnemyScriptable {
    /// Flight speed; the craft covers twice this many world units per second.
    float moveSpeed = 0.0f;
    /// Steering factor towards the player, per second.
    float followAccuracy = 0.0f;
    /// Seconds between shots.
    float fireRate = 0.0f;
};

}  // namespace dashfall
