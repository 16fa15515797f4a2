#pragma once

#include "menu/CyberExplosionScriptable.h"
#include "menu/ExtraDamage.h"
#include "menu/ExtraLife.h"
#include "menu/HyperStrike.h"
#include "menu/SparkSettings.h"
#include "run/DataFileReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dashfall {

/// The five upgrade assets (data/upgrades/*.json), read once at start-up and shared
/// read-only: ten prices each, and one tier per level for the four tiered ones.
struct UpgradesData {
    /// Levels of every upgrade; each price list and tier list holds exactly this many.
    static constexpr std::int32_t kLevels = 10;
    /// The unlock panel fills in steps of price / 50, so a first price below 50 would
    /// never fill it.
    static constexpr std::int32_t kLeastFirstPrice = 50;
    /// Far above any balance a career earns, far below the 32-bit limit.
    static constexpr std::int32_t kMostPrice = 100000000;

    ExtraLife extraLife;
    ExtraDamage extraDamage;
    HyperStrike hyperStrike;
    SparkSettings spark;
    CyberExplosionScriptable cyberExplosion;

    /// The asset with that identifier (1 to 5), or null.
    const UpgradeScriptable* ById(std::int32_t id) const;

    /// The files LoadUpgradesData reads, relative to the data folder.
    static const std::vector<std::string>& FileNames();
};

/// Reads the five upgrade files through read. A missing file, or a field that is
/// missing, of the wrong kind, out of range or unknown, a short or long list, a price
/// below 1 (or a first price below 50) and an identifier outside 1 to 5 throw
/// engine::DataError naming the file and the field
/// (`data/upgrades/spark.json: field "price[3]": must be a whole number from 1 to ...`).
UpgradesData LoadUpgradesData(const DataFileReader& read);

}  // namespace dashfall
