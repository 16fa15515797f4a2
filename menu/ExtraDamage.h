#pragma once

#include "menu/UpgradeScriptable.h"

#include <cstdint>
#include <vector>

namespace dashfall {

/// One level of the extra-damage upgrade.
struct ExtraDamageTier {
    /// Added to the player's base damage.
    std::int32_t damage = 0;
};

/// The extra-damage upgrade; tier n is in effect at level n + 1.
class ExtraDamage : public UpgradeScriptable {
public:
    std::vector<ExtraDamageTier> tiers;
};

}  // namespace dashfall
