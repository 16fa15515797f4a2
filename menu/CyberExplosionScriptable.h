#pragma once

#include "menu/UpgradeScriptable.h"

#include <vector>

namespace dashfall {

/// One level of the cyber-explosion upgrade.
struct CyberExplosionTier {
    /// 0 to 1 per special move.
    float chance = 0.0f;
    float damage = 0.0f;
};

/// The cyber-explosion upgrade; tier n is in effect at level n + 1.
class CyberExplosionScriptable : public UpgradeScriptable {
public:
    std::vector<CyberExplosionTier> tiers;
};

}  // namespace dashfall
