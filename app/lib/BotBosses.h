#pragma once

#include "platform/math/Vector2.h"

#include <optional>

namespace engine {
class Scene;
}

namespace dashfall {

class EnemyBase;

/// How the bot fights the bosses: Kracko's tentacles first while its body is shut, clear
/// of its spikes while they spin; clear of the Oracle's laser; the Twin Eagle's barrier
/// broken by standing behind it so the boss's own homing missiles fly into it, and the
/// boss itself dashed at only while its barrier is down.
namespace BotBosses {

/// A boss part a dash would be wasted on (or hurt on) right now.
bool Skips(const EnemyBase& enemy);

/// What the bosses on screen change in the bot's choice: a target that comes first, a
/// hazard point nearer than the nearest bullet, a place to stand.
struct Plan {
    const EnemyBase* target = nullptr;
    std::optional<engine::Vector2> hazard;
    std::optional<engine::Vector2> standAt;
};

/// Looks at the scene from the machine's position me.
Plan Look(const engine::Scene& scene, engine::Vector2 me);

}  // namespace BotBosses
}  // namespace dashfall
