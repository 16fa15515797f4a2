#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning of the bomb bat: its rest and its warning before each four-way burst.
struct BombBatScriptable : EnemyScriptable {
    /// Seconds of rest before each charge.
    float fireRate = 0.0f;
    /// Seconds the warning ring shows before the burst.
    float antecipationTime = 0.0f;
};

}  // namespace dashfall
