#pragma once

#include "enemies/EnemyScriptable.h"

#include <cstdint>

namespace dashfall {

/// Tuning asset of the first boss. Its life is the body's own life, its damage that of
/// the eye's bullets, its value the Data paid.
struct KrackoScriptable : EnemyScriptable {
    /// Glide interpolation factor per second.
    float moveSpeed = 0.0f;
    /// Seconds between two hunter minions.
    float hunterSpawnRate = 0.0f;
    /// Seconds of pause before each first-phase glide.
    float moveCoolDown_1 = 0.0f;
    /// Degrees per second of body spin that each shooting tentacle adds.
    float rotationSpeed = 0.0f;
    /// Seconds from the end of a glide to the tentacles' fire.
    float delayToShoot = 0.0f;
    /// Seconds of pause before each second-phase glide.
    float moveCoolDown_2 = 0.0f;
    /// Shots per eye volley.
    std::int32_t fireLoops = 0;
    /// Seconds between two eye shots.
    float fireRate = 0.0f;
    /// Glides per spike charge.
    std::int32_t thrustLoops = 0;
    /// Glide interpolation factor per second during a spike charge.
    float thrustMoveSpeed = 0.0f;
};

}  // namespace dashfall
