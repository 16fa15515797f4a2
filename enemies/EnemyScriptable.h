#pragma once

#include <cstdint>

namespace dashfall {

/// Tuning asset of one kind of enemy: what every enemy has. Each kind derives its own
/// asset with the fields of its behaviour. Shared read-only by every enemy of the kind.
struct EnemyScriptable {
    virtual ~EnemyScriptable() = default;

    /// Life at full health.
    float life = 0.0f;
    /// Data paid out when the enemy dies.
    std::int32_t value = 0;
    /// What each of the enemy's bullets deals to the player.
    float damage = 0.0f;
};

}  // namespace dashfall
