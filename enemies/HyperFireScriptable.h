#pragma once

#include "enemies/EnemyScriptable.h"

namespace dashfall {

/// Tuning of the hyper fire: its chase and its fire breath.
struct HyperFireScriptable : EnemyScriptable {
    /// Steering factor towards the player, per second.
    float rotationSpeed = 0.0f;
    /// World units per second while not breathing fire.
    float moveSpeed = 0.0f;
    /// World units per second while breathing fire.
    float inChargeMoveSpeed = 0.0f;
    /// Seconds of rest between fire attacks (and before the first warning).
    float timeToCharge = 0.0f;
    /// Seconds the warning shows before the fire.
    float warningFeedbackTime = 0.0f;
    /// Seconds the fire lasts.
    float chargeDuration = 0.0f;
};

}  // namespace dashfall
