#pragma once

#include "run/Bosses.h"
#include "run/Enemy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dashfall {

/// One wave of the run, as the designer tuned it. An ordinary wave drops enemies drawn
/// from its weighted bag; a boss wave brings one boss.
struct Wave {
    /// Label for the designer; not used in play.
    std::string name;
    /// An ordinary wave spawns once for each whole j from 0 up to and including this
    /// value, so 10 gives 11 spawns and 2.5 gives three.
    float enemiesPerWave = 0.0f;
    bool bossWave = false;
    /// Which boss a boss wave brings.
    Bosses bosses = Bosses::Kracko;
    /// Cap on enemies alive at once, by combo rank.
    std::vector<std::int32_t> maxEnemiesOnScreen;
    /// Seconds of game time per unit of weight put into the bag, by combo rank.
    std::vector<float> spawnRate;
    /// Seconds of game time after the wave (a boss wave waits it twice).
    float pauseBetweenWaves = 0.0f;
    /// Kinds of an ordinary wave with their weights, in bag order.
    std::vector<Enemy> possibleEnemies;

    /// Spawns an ordinary wave makes: 0 for a negative or not-a-number count.
    std::int32_t SpawnCount() const;
    /// The cap at that rank. A list shorter than the ranks keeps its last value for the
    /// ranks beyond it; an empty list puts no cap.
    std::int32_t MaxEnemiesAt(std::int32_t rank) const;
    /// The bag pace at that rank, held at the list's last value likewise; 0 when empty.
    float SpawnRateAt(std::int32_t rank) const;
};

}  // namespace dashfall
