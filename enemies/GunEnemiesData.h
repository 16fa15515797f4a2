#pragma once

#include "enemies/BannerScriptable.h"
#include "enemies/FlyingSaucerScriptable.h"
#include "enemies/HunterScriptable.h"
#include "enemies/MegaSonicScriptable.h"
#include "run/DataFileReader.h"

#include <array>
#include <string>
#include <vector>

namespace dashfall {

/// Tuning of the gun-carrying enemies and of the enemy projectiles: each kind's tuning
/// asset and the values its object template comes with. Read once at start-up from
/// data/enemies/; shared read-only afterwards.
struct GunEnemiesData {
    /// How a template looks and how large its contact shape is.
    struct Look {
        /// Tint, red, green, blue, alpha, each 0 to 1.
        std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
        /// Drawn size, world units (100 px each).
        float size = 1.0f;
        /// Radius of the trigger circle, world units.
        float colliderRadius = 0.5f;
    };

    struct BannerTemplate {
        BannerScriptable asset;
        /// Open angles of the two hinged parts, degrees.
        float axis01MaxRotation = 0.0f;
        float axis02MaxRotation = 0.0f;
        /// Hinge opening factor per second.
        float antecipationTime = 0.0f;
        Look look;
    };
    struct FlyingSaucerTemplate {
        FlyingSaucerScriptable asset;
        Look look;
    };
    struct HunterTemplate {
        HunterScriptable asset;
        Look look;
    };
    struct MegaSonicTemplate {
        MegaSonicScriptable asset;
        /// The gun's bullet speed; carried, not read.
        float bulletSpeed = 0.0f;
        Look look;
    };
    /// A straight-flying bullet.
    struct BulletTemplate {
        float timeToBecameHitable = 0.0f;
        /// World units per second.
        float speed = 0.0f;
        float damage = 0.0f;
        /// Seconds until it removes itself.
        float lifeTime = 0.0f;
        Look look;
    };
    struct MissileTemplate {
        /// Share of the turn towards the player per second.
        float angularVelocity = 0.0f;
        /// World units per second.
        float moveSpeed = 0.0f;
        float damage = 0.0f;
        float timeToBecomeHitable = 0.0f;
        float lifeTime = 0.0f;
        Look look;
    };
    struct OrbTemplate {
        /// Seconds from appearing to bursting.
        float antecipationTime = 0.0f;
        float damage = 0.0f;
        Look look;
    };

    BannerTemplate banner;
    FlyingSaucerTemplate flyingSaucer;
    HunterTemplate hunter;
    MegaSonicTemplate megaSonic;
    BulletTemplate bullet;
    BulletTemplate bannerBullet;
    BulletTemplate oracleBullet;
    MissileTemplate homingMissile;
    /// The Oracle's explosive orb, pooled as "OracleExplosion".
    OrbTemplate explosiveOrb;

    /// The files LoadGunEnemiesData reads, relative to the data folder.
    static const std::vector<std::string>& FileNames();
};

/// Reads data/enemies/banner.json, flying_saucer.json, hunter.json, mega_sonic.json and
/// projectiles.json through read. A missing file, or a field that is missing, of the
/// wrong kind, out of range or unknown, throws engine::DataError naming the file and the
/// field (`data/enemies/hunter.json: field "asset.fireRate": must be a number above 0`).
GunEnemiesData LoadGunEnemiesData(const DataFileReader& read);

}  // namespace dashfall
