#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning asset of the hunter and its two guns.
struct HunterScriptable : EnemyScriptable {
    /// Largest spin while travelling, degrees per frame.
    float rotationSpeed = 0.0f;
    /// Travel interpolation factor per second.
    float moveSpeed = 0.0f;
    /// Seconds of pause at each stop.
    float timeToMove = 0.0f;
    /// Shots per salvo of each gun.
    float fireLoops = 0.0f;
    /// Seconds before each shot of a salvo.
    float fireRate = 0.0f;
};

}  // namespace dashfall
