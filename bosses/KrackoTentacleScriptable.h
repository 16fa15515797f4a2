#pragma once

#include "enemies/EnemyScriptable.h"

#include <cstdint>

namespace dashfall {

/// Tuning asset of one of Kracko's tentacles: its life, bullet damage and Data value, and
/// its stream of fire.
struct KrackoTentacleScriptable : EnemyScriptable {
    /// Shots per stream.
    std::int32_t fireLoop = 0;
    /// Seconds between two shots of a stream.
    float fireRate = 0.0f;
};

}  // namespace dashfall
