#pragma once

#include "menu/UpgradeScriptable.h"

#include <vector>

namespace dashfall {

/// One level of the charge upgrade.
struct HyperStrikeTier {
    /// Seconds without a dash until the charge is ready.
    float timeToActivate = 0.0f;
    /// The most extra damage a charged dash deals.
    float maxDamageCapacity = 0.0f;
};

/// The charge ("Extra Charge") upgrade; tier n is in effect at level n + 1.
class HyperStrike : public UpgradeScriptable {
public:
    std::vector<HyperStrikeTier> tiers;
};

}  // namespace dashfall
