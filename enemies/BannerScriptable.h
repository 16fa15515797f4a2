#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning asset of the banner turret.
struct BannerScriptable : EnemyScriptable {
    /// Seconds the orb charges before each shot.
    float fireRate = 0.0f;
};

}  // namespace dashfall
