/*
 * Works out how many spawns a wave makes and which cap and pace hold at a combo rank, settling odd
 * input with a fallback value.
 */
#include "run/Wave.h"

#include <cmath>
#include <limits>

namespace dashfall {

std::int32_t Wave::SpawnCount() const {
    // The negated test also catches a not-a-number count, since every comparison with one is
    // false.
    if (!(enemiesPerWave >= 0.0f)) {
        return 0;
    }
    // A count beyond the 32-bit range stays at the top instead of wrapping.
    const double whole = std::floor(static_cast<double>(enemiesPerWave)) + 1.0;
    constexpr double kTop = std::numeric_limits<std::int32_t>::max();
    return whole >= kTop ? std::numeric_limits<std::int32_t>::max()
                         : static_cast<std::int32_t>(whole);
}

std::int32_t Wave::MaxEnemiesAt(std::int32_t rank) const {
    if (maxEnemiesOnScreen.empty()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    const std::size_t last = maxEnemiesOnScreen.size() - 1;
    // With three entries, rank 5 reads entry 2 and rank -1 reads entry 0.
    const std::size_t at = rank < 0 ? 0 : static_cast<std::size_t>(rank);
    return maxEnemiesOnScreen[at < last ? at : last];
}

float Wave::SpawnRateAt(std::int32_t rank) const {
    if (spawnRate.empty()) {
        return 0.0f;
    }
    const std::size_t last = spawnRate.size() - 1;
    const std::size_t at = rank < 0 ? 0 : static_cast<std::size_t>(rank);
    return spawnRate[at < last ? at : last];
}

}  // namespace dashfall
