#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning of the Twin Eagle's drone.
struct DroneScriptable : EnemyScriptable {
    /// Steering factor of the drone's turn, per second.
    float aimAccuracy = 0.0f;
    /// Seconds between shots.
    float fireRate = 0.0f;
};

}  // namespace dashfall
