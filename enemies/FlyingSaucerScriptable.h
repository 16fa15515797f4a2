#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning asset of the flying saucer and its gun.
struct FlyingSaucerScriptable : EnemyScriptable {
    /// Degrees the saucer turns per frame.
    float rotationSpeed = 0.0f;
    /// Seconds before each shot of a burst.
    float fireRate = 0.0f;
    /// Shots per burst.
    float fireLoop = 0.0f;
    /// Seconds between bursts.
    float delayToFire = 0.0f;
};

}  // namespace dashfall
