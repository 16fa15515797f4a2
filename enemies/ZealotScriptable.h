#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning of the zealot: the delay before its first attack and its aiming pause.
struct ZealotScriptable : EnemyScriptable {
    /// Seconds before the first attack.
    float fireRate = 0.0f;
    /// Seconds of aiming before each shot.
    float antecipationTime = 0.0f;
};

}  // namespace dashfall
