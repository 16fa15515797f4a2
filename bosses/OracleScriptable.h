#pragma once

#include "enemies/EnemyScriptable.h"

#include <cstdint>

namespace dashfall {

/// Tuning asset of the Oracle.
struct OracleScriptable : EnemyScriptable {
    /// Interpolation rate of every move, per second.
    float moveSpeed = 0.0f;
    /// Seconds of moving between two attacks.
    float coolDownToRandomAttack = 0.0f;
    /// Seconds between minions in the first form (mega sonics).
    float firstForm_MegaSonicSpawnRate = 0.0f;
    /// Seconds between minions in the second form.
    float secondForm_BannerSpawnRate = 0.0f;
    std::int32_t rainLoops = 0;
    float rainFireRate = 0.0f;
    float rainSpeed = 0.0f;
    float missileFireRate = 0.0f;
    float missileLoops = 0.0f;
    /// Degrees per second of spin during the laser sweep.
    float laserBeamRotationSpeed = 0.0f;
    float laserBeamAttackDuration = 0.0f;
    /// Seconds of charging before the laser.
    float antecipationTime = 0.0f;
    std::int32_t explosiveOrbLoops = 0;
    float explosiveOrbRate = 0.0f;
};

}  // namespace dashfall
