#pragma once

#include "bosses/BossesData.h"
#include "enemies/GunEnemiesData.h"
#include "enemies/HazardsData.h"

namespace dashfall {

class PrefabLibrary;

/// Adds the pool templates "Kracko", "Oracle" (with its own "OracleBullet"), "TwinEagle"
/// and "Drone". The Twin Eagle's barrier and the drone's tuning come from the hazards, the
/// Oracle's bullet from the gun enemies' projectiles (left alone without them).
void AddBossPrefabs(PrefabLibrary& library, const BossesData& data, const HazardsData& hazards,
                    const GunEnemiesData* guns);

}  // namespace dashfall
