/*
 * Turns the four boss JSON files into one BossesData. LoadBossesData opens each file and hands its
 * root to a reader, which first rejects unknown fields and then fills the records through small
 * helpers that combine a sign check with an upper bound. Errors are raised on the node of the
 * offending field, so the message can name its path. Reading stops at the first error, and no
 * partly filled result reaches the caller.
 */
#include "bosses/BossesData.h"

#include "run/DataReading.h"

#include <cstdint>
#include <string_view>

namespace dashfall {
namespace {

constexpr std::string_view kKrackoFile = "bosses/kracko.json";
constexpr std::string_view kTentacleFile = "bosses/kracko_tentacle.json";
constexpr std::string_view kOracleFile = "bosses/oracle.json";
constexpr std::string_view kTwinEagleFile = "bosses/twin_eagle.json";

// Upper bounds: far beyond any sane tuning, low enough that a slip of the keyboard cannot
// stall a fight for hours or flood the pool.
constexpr float kMaxSeconds = 120.0f;
constexpr float kMaxRate = 1000.0f;
constexpr float kMaxLife = 1.0e6f;
constexpr float kMaxDamage = 1000.0f;
constexpr float kMaxSize = 20.0f;
constexpr float kMaxDegreesPerSecond = 5000.0f;
constexpr int kMaxLoops = 500;
constexpr int kMaxValue = 1000000;

// Checks the upper bound only and returns the value unchanged, so it can wrap a read or serve as a
// check on a field already stored. Lower bounds come from the reading call, such as PositiveFloat.
// The limit is printed as a whole number, 500 rather than 500.000000, so a fractional limit would
// be misreported.
float AtMost(const engine::DataNode& node, std::string_view key, float value, float most) {
    if (value > most) {
        node.Field(key).Fail("must be at most " + std::to_string(static_cast<std::int64_t>(most)));
    }
    return value;
}

// Zero is accepted here, for delays that may be skipped; PositiveSeconds is for intervals that
// must not be zero.
float Seconds(const engine::DataNode& n, std::string_view key) {
    return AtMost(n, key, n.NonNegativeFloat(key), kMaxSeconds);
}
float PositiveSeconds(const engine::DataNode& n, std::string_view key) {
    return AtMost(n, key, n.PositiveFloat(key), kMaxSeconds);
}
float Rate(const engine::DataNode& n, std::string_view key) {
    return AtMost(n, key, n.PositiveFloat(key), kMaxRate);
}
float Size(const engine::DataNode& n, std::string_view key) {
    return AtMost(n, key, n.PositiveFloat(key), kMaxSize);
}
// The count passes through float to share AtMost. Floats hold whole numbers exactly up to
// 16,777,216, far above the limit of 500, so no accepted count is altered and 501 is still
// refused.
std::int32_t Loops(const engine::DataNode& n, std::string_view key) {
    return static_cast<std::int32_t>(
        AtMost(n, key, static_cast<float>(n.Count(key)), static_cast<float>(kMaxLoops)));
}
// For loop counts stored as float: a fraction such as 2.5 is kept, not rounded or refused.
float FloatLoops(const engine::DataNode& n, std::string_view key) {
    return AtMost(n, key, n.NonNegativeFloat(key), static_cast<float>(kMaxLoops));
}

// The shared enemy fields are read first, then bounded in place, because ReadEnemyScriptable does
// not know the boss limits. The value limit of 1,000,000 is also exact as a float.
void ReadBossScriptable(const engine::DataNode& n, EnemyScriptable& out) {
    ReadEnemyScriptable(n, out);
    AtMost(n, "life", out.life, kMaxLife);
    AtMost(n, "value", static_cast<float>(out.value), static_cast<float>(kMaxValue));
    AtMost(n, "damage", out.damage, kMaxDamage);
}

// The scale is checked on the look's own node, so an error points inside it, as in
// "template.body.scale".
Look BoundedLook(const engine::DataNode& parent, std::string_view key) {
    const engine::DataNode node = parent.Object(key);
    Look look = ReadLook(node);
    AtMost(node, "scale", look.scale, kMaxSize);
    return look;
}

void ReadKracko(const engine::DataNode& root, BossesData::KrackoData& k) {
    root.ExpectObject();
    root.ExpectOnly({"asset", "template"});
    const engine::DataNode a = root.Object("asset");
    // The list has to match the reads below: a new field must be added in both places, or files
    // that contain it are refused.
    a.ExpectOnly({"life", "value", "damage", "moveSpeed", "hunterSpawnRate", "moveCoolDown_1",
                  "rotationSpeed", "delayToShoot", "moveCoolDown_2", "fireLoops", "fireRate",
                  "thrustLoops", "thrustMoveSpeed"});
    ReadBossScriptable(a, k.asset);
    k.asset.moveSpeed = Rate(a, "moveSpeed");
    k.asset.hunterSpawnRate = PositiveSeconds(a, "hunterSpawnRate");
    k.asset.moveCoolDown_1 = Seconds(a, "moveCoolDown_1");
    // Zero is allowed, unlike with Rate, and the limit is 5000 instead of 1000.
    k.asset.rotationSpeed =
        AtMost(a, "rotationSpeed", a.NonNegativeFloat("rotationSpeed"), kMaxDegreesPerSecond);
    k.asset.delayToShoot = Seconds(a, "delayToShoot");
    k.asset.moveCoolDown_2 = Seconds(a, "moveCoolDown_2");
    k.asset.fireLoops = Loops(a, "fireLoops");
    // Despite its name this is bounded as a time: above 0 and at most 120 seconds.
    k.asset.fireRate = PositiveSeconds(a, "fireRate");
    k.asset.thrustLoops = Loops(a, "thrustLoops");
    k.asset.thrustMoveSpeed = Rate(a, "thrustMoveSpeed");

    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"body", "boxWidth", "boxHeight", "eye", "tentacle", "tentacleColliderRadius",
                  "tentacleDistance", "spikes", "spikeRadius", "spikeDamage"});
    k.body = BoundedLook(t, "body");
    k.boxWidth = Size(t, "boxWidth");
    k.boxHeight = Size(t, "boxHeight");
    k.eye = BoundedLook(t, "eye");
    k.tentacleLook = BoundedLook(t, "tentacle");
    k.tentacleColliderRadius = Size(t, "tentacleColliderRadius");
    k.tentacleDistance = Size(t, "tentacleDistance");
    k.spikes = BoundedLook(t, "spikes");
    k.spikeRadius = Size(t, "spikeRadius");
    k.spikeDamage = AtMost(t, "spikeDamage", t.NonNegativeFloat("spikeDamage"), kMaxDamage);
}

// This file is flat: its fields sit at the root, with no "asset" or "template" objects around
// them.
void ReadTentacle(const engine::DataNode& root, KrackoTentacleScriptable& t) {
    root.ExpectObject();
    root.ExpectOnly({"life", "value", "damage", "fireLoop", "fireRate"});
    ReadBossScriptable(root, t);
    t.fireLoop = Loops(root, "fireLoop");
    t.fireRate = PositiveSeconds(root, "fireRate");
}

void ReadOracle(const engine::DataNode& root, BossesData::OracleData& o) {
    root.ExpectObject();
    root.ExpectOnly({"asset", "template"});
    const engine::DataNode a = root.Object("asset");
    a.ExpectOnly({"life", "value", "damage", "moveSpeed", "coolDownToRandomAttack",
                  "firstForm_MegaSonicSpawnRate", "secondForm_BannerSpawnRate", "rainLoops",
                  "rainFireRate", "rainSpeed", "missileFireRate", "missileLoops",
                  "laserBeamRotationSpeed", "laserBeamAttackDuration", "antecipationTime",
                  "explosiveOrbLoops", "explosiveOrbRate"});
    ReadBossScriptable(a, o.asset);
    o.asset.moveSpeed = Rate(a, "moveSpeed");
    o.asset.coolDownToRandomAttack = Seconds(a, "coolDownToRandomAttack");
    o.asset.firstForm_MegaSonicSpawnRate = PositiveSeconds(a, "firstForm_MegaSonicSpawnRate");
    o.asset.secondForm_BannerSpawnRate = PositiveSeconds(a, "secondForm_BannerSpawnRate");
    o.asset.rainLoops = Loops(a, "rainLoops");
    // Zero passes here, while Kracko's fireRate has to be positive.
    o.asset.rainFireRate = Seconds(a, "rainFireRate");
    o.asset.rainSpeed = Rate(a, "rainSpeed");
    o.asset.missileFireRate = Seconds(a, "missileFireRate");
    o.asset.missileLoops = FloatLoops(a, "missileLoops");
    o.asset.laserBeamRotationSpeed = AtMost(
        a, "laserBeamRotationSpeed", a.FiniteFloat("laserBeamRotationSpeed"), kMaxDegreesPerSecond);
    // The speed may be negative, and AtMost looks only at the upper side: -6000 passes it and is
    // caught here. The limit is written out in the message, so it must change together with
    // kMaxDegreesPerSecond.
    if (o.asset.laserBeamRotationSpeed < -kMaxDegreesPerSecond) {
        a.Field("laserBeamRotationSpeed").Fail("must be at least -5000");
    }
    o.asset.laserBeamAttackDuration = Seconds(a, "laserBeamAttackDuration");
    o.asset.antecipationTime = Seconds(a, "antecipationTime");
    o.asset.explosiveOrbLoops = Loops(a, "explosiveOrbLoops");
    o.asset.explosiveOrbRate = Seconds(a, "explosiveOrbRate");

    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"body", "colliderRadius", "laser", "laserLength", "laserWidth", "laserDamage"});
    o.body = BoundedLook(t, "body");
    o.colliderRadius = Size(t, "colliderRadius");
    o.laser = BoundedLook(t, "laser");
    o.laserLength = Size(t, "laserLength");
    o.laserWidth = Size(t, "laserWidth");
    o.laserDamage = AtMost(t, "laserDamage", t.NonNegativeFloat("laserDamage"), kMaxDamage);
}

// Takes the whole BossesData because this one file fills two of its members, twinEagle and drone.
void ReadTwinEagle(const engine::DataNode& root, BossesData& d) {
    root.ExpectObject();
    root.ExpectOnly({"asset", "template", "drone"});
    BossesData::TwinEagleData& e = d.twinEagle;
    const engine::DataNode a = root.Object("asset");
    a.ExpectOnly({"life", "value", "damage", "droneSpawnRate", "moveSpeed", "idleTime",
                  "coolDownBetweenMoves", "angularVelocity", "barrierLife", "timeToReturnBarrier",
                  "fireRate", "droneSpawnCoolDown", "homingMissileLifeTime"});
    ReadEnemyScriptable(a, e.asset);
    AtMost(a, "life", e.asset.life, kMaxLife);
    AtMost(a, "damage", e.asset.damage, kMaxDamage);
    e.asset.droneSpawnRate = PositiveSeconds(a, "droneSpawnRate");
    e.asset.moveSpeed = Rate(a, "moveSpeed");
    e.asset.idleTime = Seconds(a, "idleTime");
    e.asset.coolDownBetweenMoves = Seconds(a, "coolDownBetweenMoves");
    e.asset.angularVelocity = Rate(a, "angularVelocity");
    e.asset.barrierLife = AtMost(a, "barrierLife", a.PositiveFloat("barrierLife"), kMaxLife);
    e.asset.timeToReturnBarrier = Seconds(a, "timeToReturnBarrier");
    e.asset.fireRate = Seconds(a, "fireRate");
    e.asset.droneSpawnCoolDown = Seconds(a, "droneSpawnCoolDown");
    e.asset.homingMissileLifeTime = PositiveSeconds(a, "homingMissileLifeTime");

    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"body", "colliderRadius", "moveLoops", "gunAngles", "gunDistance"});
    e.body = BoundedLook(t, "body");
    e.colliderRadius = Size(t, "colliderRadius");
    e.moveLoops = FloatLoops(t, "moveLoops");
    const engine::DataNode guns = t.Array("gunAngles");
    // At least one launcher is required, and the count is checked before the defaults are dropped.
    if (guns.Size() == 0 || guns.Size() > 8) {
        guns.Fail("expected 1 to 8 launcher directions");
    }
    // The vector starts with the default angles 60 and -60; without the clear, a file listing one
    // angle would end up with three launchers.
    e.gunAngles.clear();
    for (std::size_t i = 0; i < guns.Size(); ++i) {
        e.gunAngles.push_back(guns.At(i).AsFiniteFloat());
    }
    e.gunDistance = Size(t, "gunDistance");

    const engine::DataNode drone = root.Object("drone");
    drone.ExpectOnly({"look", "colliderRadius"});
    d.drone.look = BoundedLook(drone, "look");
    d.drone.colliderRadius = Size(drone, "colliderRadius");
}

}  // namespace

// Built once on first use and kept for the whole program, so the returned reference stays valid.
// It shares the path constants with LoadBossesData; a new file needs an entry here and a read
// there.
const std::vector<std::string>& BossesData::FileNames() {
    static const std::vector<std::string> names = {
        std::string(kKrackoFile), std::string(kTentacleFile), std::string(kOracleFile),
        std::string(kTwinEagleFile)};
    return names;
}

BossesData LoadBossesData(const DataFileReader& read) {
    BossesData data;
    // The result of ReadDataFile lives until the end of the statement, so the root node can be
    // used throughout the reader's call.
    ReadKracko(ReadDataFile(read, kKrackoFile).Root(), data.kracko);
    // The tentacle has its own file but is stored inside the Kracko record, in a member ReadKracko
    // leaves alone.
    ReadTentacle(ReadDataFile(read, kTentacleFile).Root(), data.kracko.tentacle);
    ReadOracle(ReadDataFile(read, kOracleFile).Root(), data.oracle);
    ReadTwinEagle(ReadDataFile(read, kTwinEagleFile).Root(), data);
    return data;
}

}  // namespace dashfall
