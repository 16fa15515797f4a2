#pragma once

#include "menu/PaidExtraLife.h"
#include "run/DataFileReader.h"
#include "run/Look.h"
#include "run/WaveData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Talbrook::Admob {
class AdmobData;
}
namespace Talbrook::MoreGames {
class MoreGamesData;
}

namespace dashfall {

struct AbilitiesData;
struct BossesData;
struct GunEnemiesData;
struct HazardsData;
struct UpgradesData;

struct GameDataLoadResult;

/// Every tuning record of the game's data folder, read once at start-up. The scene
/// builders read it; nothing changes it afterwards. A file that is missing, unreadable,
/// or lacks a field or has one of the wrong type is refused: Load gives no data and a
/// message naming the file and the field.
class GameData {
public:
    using Look = dashfall::Look;

    /// The player's machine (the values its scene object comes with).
    struct Player {
        /// Base life before the extra-life upgrade.
        float life = 0.0f;
        /// Seconds between two dash starts.
        float dashCoolDown = 0.0f;
        /// Rate per second of the walk's approach to the finger.
        float walkSpeed = 0.0f;
        /// Rate per second of the dash's approach to its end point.
        float dashSpeed = 0.0f;
        /// World units.
        float dashRange = 0.0f;
        std::int32_t hitsToSpecialMove = 0;
        /// Seconds.
        float invulnerabilityTime = 0.0f;
        float baseDamage = 0.0f;
        float walkDamage = 0.0f;
        float maxBonusCapacity = 0.0f;
        /// Seconds without a dash until the charge is ready.
        float timeToActivate = 0.0f;
        /// Seconds a combo lives without a contact.
        float comboDuration = 0.0f;
        /// Seconds the charge lasts after its first contact.
        float timeTiDisableCharge = 0.0f;
        /// 0 to 1 per special move.
        float sparkChanceToSpawn = 0.0f;
        bool loadSavedValues = true;
        /// Radius of the machine's contact shape, world units.
        float colliderRadius = 0.0f;
        Look body;
        Look blades;
        Look shield;
        Look chargeOrb;
        Look chargeReady;
        Look reviveBlast;
        /// Seconds the revive blast stays on screen.
        float reviveBlastSeconds = 0.0f;
        /// Seconds a point of the dash trail lives.
        float trailTime = 0.0f;
    };

    /// A pooled effect: a sprite that turns itself off when its animation is over.
    struct Effect {
        std::string tag;
        Look look;
        /// Seconds until it returns itself to the pool.
        float lifetime = 0.0f;
        /// When set, the effect hurts enemies it touches within this radius (player side).
        std::optional<float> damageRadius;
    };

    /// One line of the pool's stock list.
    struct PoolItem {
        std::string tag;
        std::int32_t numberOfObjects = 20;
    };

    struct Pool {
        std::vector<PoolItem> itemsToPool;
        /// Tags the pool may make one more of when its stock runs out.
        std::vector<std::string> enemiesRef;
    };

    /// Run-wide values that come with the run scene.
    struct Run {
        PaidExtraLife paidExtraLife;
        /// 0 to 1, the volume the run music fades up to.
        float maxMusicVolume = 0.0f;
        /// Seconds the boot title card stays up.
        float splashSeconds = 0.0f;
    };

    Player player;
    std::vector<Effect> effects;
    Pool pool;
    Run run;
    /// The waves, ranks and checkpoints.
    WaveData waves;
    /// The player's abilities, the gun-carrying enemies and projectiles, the other enemies
    /// and hazards (shared, read-only).
    std::shared_ptr<const AbilitiesData> abilities;
    std::shared_ptr<const GunEnemiesData> gunEnemies;
    std::shared_ptr<const HazardsData> hazards;
    /// The five upgrade assets with their prices and tiers (shared, read-only).
    std::shared_ptr<const UpgradesData> upgrades;
    /// The three bosses and their parts (shared, read-only).
    std::shared_ptr<const BossesData> bosses;
    /// The advertising placements and their purposes.
    std::shared_ptr<const Talbrook::Admob::AdmobData> admob;
    /// The cross-promotion catalogue.
    std::shared_ptr<const Talbrook::MoreGames::MoreGamesData> moreGames;

    /// The effect template of that tag, or null.
    const Effect* FindEffect(const std::string& tag) const;

    /// Reads every data file through read. On a refusal, data is empty and error names
    /// the file and the field (`pool.json: field "itemsToPool[2].numberOfObjects": ...`).
    static GameDataLoadResult Load(const DataFileReader& read);

    /// The data files Load reads, relative to the data folder.
    static const std::vector<std::string>& FileNames();
};

/// What GameData::Load gives: the data, or the refusal's message.
struct GameDataLoadResult {
    std::optional<GameData> data;
    std::string error;
};

}  // namespace dashfall
