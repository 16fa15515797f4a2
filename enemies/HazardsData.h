#pragma once

#include "enemies/BombBatScriptable.h"
#include "enemies/DroneScriptable.h"
#include "enemies/HyperFireScriptable.h"
#include "enemies/ZealotScriptable.h"
#include "platform/math/Vector2.h"
#include "run/DataFileReader.h"
#include "run/Look.h"

#include <string>
#include <vector>

namespace dashfall {

/// The tuning and the template values of the bomb bat, hyper fire, zealot, drone, barrier,
/// drifting rocks and boss warning, read once at start-up from data/enemies/. The
/// defaults are sane values for tests that build templates without the files.
struct HazardsData {
    struct BombBatData {
        BombBatScriptable tuning;
        Look look{"BombBat", {0.71f, 0.3f, 1.0f, 1.0f}, 1.1f};
        /// World units.
        float colliderRadius = 0.5f;
        Look chargeParticle{"charge_orb", {0.85f, 0.5f, 1.0f, 0.9f}, 0.7f};
        Look energyCircle{"shield", {1.0f, 0.3f, 0.9f, 0.6f}, 2.0f};
        /// Muzzle directions in degrees about the screen axis (0 = up, counter-clockwise);
        /// the first four fire.
        std::vector<float> gunAngles{45.0f, 135.0f, -135.0f, -45.0f};
        /// World units from the bat's centre to each muzzle.
        float gunDistance = 0.5f;
    };

    struct HyperFireData {
        HyperFireScriptable tuning;
        Look look{"HyperFire", {1.0f, 0.85f, 0.2f, 1.0f}, 1.0f};
        float colliderRadius = 0.45f;
        /// The fire's reach ahead of the head and its width, world units.
        float fireLength = 2.2f;
        float fireWidth = 0.8f;
    };

    struct ZealotData {
        ZealotScriptable tuning;
        Look look{"Zealot", {1.0f, 0.22f, 0.4f, 1.0f}, 1.0f};
        float colliderRadius = 0.45f;
        /// The aiming line: its look (scale = width) and its length ahead of the muzzle.
        Look aim{"aim_line", {1.0f, 0.25f, 0.35f, 0.45f}, 0.08f};
        float aimLength = 6.0f;
        /// The tutorial's hint over the zealot, and how far above its centre it floats.
        Look destroyText{"destroy_text", {1.0f, 1.0f, 1.0f, 1.0f}, 1.6f};
        float destroyTextOffset = 1.1f;
    };

    struct BarrierData {
        /// The template's full life; the Twin Eagle overwrites it from its own tuning.
        float initialLife = 30.0f;
        Look look{"barrier", {1.0f, 0.83f, 0.42f, 0.7f}, 3.2f};
        float colliderRadius = 1.5f;
        /// Lengths of the "Damage", "Block" and "Destroy" animations; the end of "Destroy"
        /// deactivates the barrier.
        float damageSeconds = 0.2f;
        float blockSeconds = 0.25f;
        float destroySeconds = 0.5f;
    };

    struct AerolitoData {
        /// Range of each component of the launch force and of the point it acts at.
        float minStartForce = -40.0f;
        float maxStartForce = 40.0f;
        /// Carried on the component; no behaviour reads them.
        float minStartScale = 0.7f;
        float maxStartScale = 1.3f;
        float mass = 1.0f;
        /// Rotational inertia (0: a disc of the rock's contact circle).
        float inertia = 25.0f;
        /// Spin damping per second.
        float angularDrag = 0.3f;
        /// Seconds until the rock returns itself to the pool.
        float lifetime = 14.0f;
        Look look{"aerolito", {0.78f, 0.56f, 0.42f, 0.9f}, 0.9f};
        float colliderRadius = 0.4f;
    };

    struct PropsSpawnData {
        /// Seconds between rocks.
        float minSpawnRange = 4.0f;
        float maxSpawnRange = 9.0f;
    };

    struct WarningData {
        Look look{"warning", {1.0f, 0.19f, 0.19f, 1.0f}, 3.5f};
        /// World position of the sign.
        engine::Vector2 position{0.0f, 4.5f};
        /// Seconds the sign stays up before it hides itself.
        float showSeconds = 4.0f;
        /// Seconds into the showing at which the alarm sounds.
        std::vector<float> alarmTimes{0.0f, 1.4f, 2.8f};
    };

    BombBatData bombBat;
    HyperFireData hyperFire;
    ZealotData zealot;
    DroneScriptable drone;
    BarrierData barrier;
    AerolitoData aerolito;
    PropsSpawnData propsSpawn;
    WarningData warning;
};

/// Reads every file of HazardsDataFileNames through read. A missing file, bad JSON, or a
/// field that is missing, misspelt, of the wrong kind or out of range throws
/// engine::DataError naming the file and the field.
HazardsData LoadHazardsData(const DataFileReader& read);

/// The files LoadHazardsData reads, relative to the data folder ("enemies/bomb_bat.json").
const std::vector<std::string>& HazardsDataFileNames();

}  // namespace dashfall
