#pragma once

#include "menu/UpgradeScriptable.h"

#include <vector>

namespace dashfall {

/// One level of the spark upgrade.
struct SparkTier {
    /// 0 to 1 per special move.
    float chanceToSpawn = 0.0f;
    /// Seconds a spark lives.
    float lifeTime = 0.0f;
    /// Damage of one bolt.
    float damage = 0.0f;
    /// Seconds between bolts.
    float fireRate = 0.0f;
};

/// The spark upgrade; tier n is in effect at level n + 1.
class SparkSettings : public UpgradeScriptable {
public:
    std::vector<SparkTier> tiers;
};

}  // namespace dashfall
