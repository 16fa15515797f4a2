#pragma once

#include "run/DataFileReader.h"

#include <array>
#include <string>

namespace dashfall {

/// Tuning of the player's abilities and companions: the values their templates and
/// scene objects come with. The upgrades' saved values replace some of them in play
/// (lifetime, damage and fire rate of the spark). Read once at start-up from
/// data/abilities.json; shared read-only afterwards.
struct AbilitiesData {
    /// Tint: red, green, blue, alpha, each 0 to 1.
    using Rgba = std::array<float, 4>;

    struct SparkTemplate {
        /// Seconds a spark lives unless "SparkLifeTime" says otherwise.
        float lifeTime = 0.0f;
        /// Radius of the bolt's trigger circle around the machine, world units; the faint
        /// disc that shows it is drawn as wide.
        float reach = 0.0f;
        /// The spark's own picture: tint and drawn size, world units.
        Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
        float size = 1.0f;
        /// Tint of the disc that shows the reach.
        Rgba reachColor{1.0f, 1.0f, 1.0f, 0.1f};
    };
    struct ThunderBoltTemplate {
        /// Rate per second of the bolt's approach.
        float projetilSpeed = 0.0f;
        /// Unless "SparkDamage" says otherwise.
        float damage = 0.0f;
        /// Seconds between strikes unless "SparkFireRate" says otherwise.
        float fireRate = 0.0f;
        Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
        /// Size of one bolt particle, world units.
        float particleSize = 0.2f;
    };
    struct CyberExplosionTemplate {
        /// Radius of the blast's trigger circle, world units; the blast is drawn as wide.
        float radius = 0.0f;
        Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct ReviveBlastTemplate {
        /// Seconds of game time of the revive's slow motion.
        float duration = 0.0f;
    };
    struct PlayerBladeTemplate {
        /// Degrees per second against the machine's spin.
        float rotateSpeed = 400.0f;
    };
    struct PlayerTrailTemplate {
        Rgba comboColor{1.0f, 1.0f, 1.0f, 1.0f};
        Rgba plainColor{1.0f, 1.0f, 1.0f, 1.0f};
        /// World units.
        float particleSize = 0.3f;
        /// Seconds a trail particle lives.
        float particleLifeTime = 0.3f;
    };
    struct OverheatSparkTemplate {
        Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
        /// World units.
        float particleSize = 0.2f;
        /// Particles per second.
        float emissionRate = 0.0f;
        /// Radius around the machine the sparks start from, world units.
        float radius = 0.5f;
    };
    struct SlashTemplate {
        /// Seconds until the slash returns itself to the pool.
        float lifetime = 0.0f;
        /// Drawn size, world units.
        float size = 1.0f;
    };

    SparkTemplate spark;
    ThunderBoltTemplate thunderBolt;
    CyberExplosionTemplate cyberExplosion;
    ReviveBlastTemplate reviveBlast;
    PlayerBladeTemplate playerBlade;
    PlayerTrailTemplate playerTrail;
    OverheatSparkTemplate overheatSpark;
    SlashTemplate slash;
    SlashTemplate slashBlue;

    /// The file LoadAbilitiesData reads, relative to the data folder.
    static const std::string& FileName();
};

/// Reads data/abilities.json through read. A missing file, or a field that is missing, of
/// the wrong kind, out of range or unknown, throws engine::DataError naming the file and
/// the field (`data/abilities.json: field "spark.reach": must be a number above 0`).
AbilitiesData LoadAbilitiesData(const DataFileReader& read);

}  // namespace dashfall
