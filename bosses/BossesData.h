#pragma once

#include "bosses/KrackoScriptable.h"
#include "bosses/KrackoTentacleScriptable.h"
#include "bosses/OracleScriptable.h"
#include "bosses/TwinEagleScriptable.h"
#include "run/DataFileReader.h"
#include "run/Look.h"

#include <string>
#include <vector>

namespace dashfall {

/// Tuning and template values of the three bosses and their parts, read once at start-up
/// from data/bosses/. The defaults are sane values for tests that build templates
/// without the files.
struct BossesData {
    struct KrackoData {
        KrackoScriptable asset;
        KrackoTentacleScriptable tentacle;
        Look body{"KrackoBody", {0.55f, 1.0f, 0.45f, 1.0f}, 2.4f};
        /// The body's hit box, world units.
        float boxWidth = 1.6f;
        float boxHeight = 1.6f;
        Look eye{"KrackoEye", {1.0f, 1.0f, 1.0f, 1.0f}, 0.7f};
        Look tentacleLook{"KrackoTentacle", {0.45f, 0.95f, 0.4f, 1.0f}, 1.0f};
        float tentacleColliderRadius = 0.42f;
        /// World units from the body's centre to each tentacle's centre.
        float tentacleDistance = 1.45f;
        Look spikes{"KrackoSpikes", {1.0f, 0.45f, 0.3f, 1.0f}, 3.2f};
        /// Contact circle of the spikes while they are out, and what a contact deals.
        float spikeRadius = 1.3f;
        float spikeDamage = 1.0f;
    };

    struct OracleData {
        OracleScriptable asset;
        Look body{"Oracle", {0.8f, 0.55f, 1.0f, 1.0f}, 2.4f};
        float colliderRadius = 0.95f;
        /// The laser: its reach from the centre, its width, what a contact deals.
        float laserLength = 9.0f;
        float laserWidth = 0.45f;
        float laserDamage = 1.0f;
        Look laser{"OracleLaser", {1.0f, 0.35f, 0.9f, 0.95f}, 1.0f};
    };

    struct TwinEagleData {
        TwinEagleScriptable asset;
        Look body{"TwinEagle", {1.0f, 0.75f, 0.3f, 1.0f}, 2.6f};
        float colliderRadius = 1.0f;
        /// Hops per hop cycle.
        float moveLoops = 3.0f;
        /// Missile launchers: directions in degrees about the screen axis from the boss's
        /// up (counter-clockwise), and their distance from its centre.
        std::vector<float> gunAngles{60.0f, -60.0f};
        float gunDistance = 1.1f;
    };

    /// The drone enemy's template (its tuning is the hazards' drone record).
    struct DroneData {
        Look look{"Drone", {1.0f, 0.31f, 0.85f, 1.0f}, 0.9f};
        float colliderRadius = 0.4f;
    };

    KrackoData kracko;
    OracleData oracle;
    TwinEagleData twinEagle;
    DroneData drone;

    /// The files LoadBossesData reads, relative to the data folder.
    static const std::vector<std::string>& FileNames();
};

/// Reads data/bosses/kracko.json, kracko_tentacle.json, oracle.json and twin_eagle.json
/// (which holds the drone's template too) through read. A missing file, or a field that is missing,
/// of the wrong kind, out of range or unknown, throws engine::DataError naming the file and the
/// field (`data/bosses/kracko.json: field "asset.fireLoops": must be at most 500`).
BossesData LoadBossesData(const DataFileReader& read);

}  // namespace dashfall
