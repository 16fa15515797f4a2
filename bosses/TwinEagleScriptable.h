#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning asset of the Twin Eagle.
struct TwinEagleScriptable : EnemyScriptable {
    /// Seconds between two banner minions.
    float droneSpawnRate = 0.0f;
    /// Hop interpolation rate per second and charge speed in world units per second.
    float moveSpeed = 0.0f;
    /// Idle seconds at the start of each hop cycle.
    float idleTime = 0.0f;
    /// Seconds of pause before each hop.
    float coolDownBetweenMoves = 0.0f;
    /// Turning rate while charging, per second.
    float angularVelocity = 0.0f;
    float barrierLife = 0.0f;
    /// Seconds of charge with the barrier down.
    float timeToReturnBarrier = 0.0f;
    /// Seconds between the warning and each missile volley.
    float fireRate = 0.0f;
    /// Carried; the boss does not read it.
    float droneSpawnCoolDown = 0.0f;
    float homingMissileLifeTime = 0.0f;
};

}  // namespace dashfall
