/*
 * Turns eight JSON files into one HazardsData. LoadHazardsData passes each root through ReadRoot
 * to a reader that refuses unknown keys and copies the fields through checked getters; limits that
 * tie one field to another, such as the two ends of a range, are tested by hand once the earlier
 * field is known. Enemy tuning sits at the top level of a file, with the object's own values under
 * "template" where there are any. A failed check ends the load, so no half-filled set is returned.
 */
#include "enemies/HazardsData.h"

#include "platform/data/DataNode.h"
#include "run/DataReading.h"

#include <string_view>

namespace dashfall {
namespace {

constexpr std::string_view kBombBatFile = "enemies/bomb_bat.json";
constexpr std::string_view kHyperFireFile = "enemies/hyper_fire.json";
constexpr std::string_view kZealotFile = "enemies/zealot.json";
constexpr std::string_view kBarrierFile = "enemies/barrier.json";
constexpr std::string_view kAerolitoFile = "enemies/aerolito.json";
constexpr std::string_view kPropsSpawnFile = "enemies/props_spawn.json";
constexpr std::string_view kDroneFile = "enemies/drone.json";
constexpr std::string_view kWarningFile = "enemies/warning.json";

// Muzzles the bomb bat fires from.
constexpr std::size_t kBombBatMuzzles = 4;

// Checks once, for all eight files, that the top level is an object, so the readers can ask for
// fields straight away.
engine::DataNode ReadRoot(const DataFileReader& read, std::string_view relativePath) {
    engine::DataNode root = ReadDataFile(read, relativePath).Root();
    root.ExpectObject();
    return root;
}

/// A value that must not lie below an earlier one of the same range.
float AtLeast(const engine::DataNode& node, std::string_view key, float low,
              std::string_view lowKey) {
    const float v = node.FiniteFloat(key);
    // Equal ends pass: with a low of 2, a value of 2 gives a fixed amount, while 1.5 fails.
    if (v < low) {
        // Reported against the later field, with the earlier one named in the text, so the message
        // points at both.
        node.Field(key).Fail("must not be below \"" + std::string(lowKey) + "\"");
    }
    return v;
}

HazardsData::BombBatData ReadBombBat(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "fireRate", "antecipationTime", "template"});
    HazardsData::BombBatData bat;
    ReadEnemyScriptable(root, bat.tuning);
    bat.tuning.fireRate = root.Seconds("fireRate");
    bat.tuning.antecipationTime = root.Seconds("antecipationTime");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly(
        {"look", "colliderRadius", "chargeParticle", "energyCircle", "gunAngles", "gunDistance"});
    bat.look = ReadLook(t, "look");
    bat.colliderRadius = t.PositiveFloat("colliderRadius");
    bat.chargeParticle = ReadLook(t, "chargeParticle");
    bat.energyCircle = ReadLook(t, "energyCircle");
    const engine::DataNode angles = t.Array("gunAngles");
    // Too few is an error, extra ones are not: 3 angles fail, 6 are all stored although the burst
    // uses four.
    if (angles.Size() < kBombBatMuzzles) {
        angles.Fail("expected at least 4 muzzle angles (the burst fires from four)");
    }
    // Emptied first so the list ends up with the file's angles alone, in file order, whatever the
    // struct starts with.
    bat.gunAngles.clear();
    for (std::size_t i = 0; i < angles.Size(); ++i) {
        bat.gunAngles.push_back(angles.At(i).AsFiniteFloat());
    }
    bat.gunDistance = t.NonNegativeFloat("gunDistance");
    return bat;
}

HazardsData::HyperFireData ReadHyperFire(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "rotationSpeed", "moveSpeed", "inChargeMoveSpeed",
                     "timeToCharge", "warningFeedbackTime", "chargeDuration", "template"});
    HazardsData::HyperFireData fire;
    ReadEnemyScriptable(root, fire.tuning);
    // Speeds and times may be 0 in this file but not negative; the radius, length and width under
    // "template" must be above 0.
    fire.tuning.rotationSpeed = root.NonNegativeFloat("rotationSpeed");
    fire.tuning.moveSpeed = root.NonNegativeFloat("moveSpeed");
    fire.tuning.inChargeMoveSpeed = root.NonNegativeFloat("inChargeMoveSpeed");
    fire.tuning.timeToCharge = root.Seconds("timeToCharge");
    fire.tuning.warningFeedbackTime = root.Seconds("warningFeedbackTime");
    fire.tuning.chargeDuration = root.Seconds("chargeDuration");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"look", "colliderRadius", "fireLength", "fireWidth"});
    fire.look = ReadLook(t, "look");
    fire.colliderRadius = t.PositiveFloat("colliderRadius");
    fire.fireLength = t.PositiveFloat("fireLength");
    fire.fireWidth = t.PositiveFloat("fireWidth");
    return fire;
}

HazardsData::ZealotData ReadZealot(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "fireRate", "antecipationTime", "template"});
    HazardsData::ZealotData zealot;
    ReadEnemyScriptable(root, zealot.tuning);
    zealot.tuning.fireRate = root.Seconds("fireRate");
    zealot.tuning.antecipationTime = root.Seconds("antecipationTime");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly(
        {"look", "colliderRadius", "aim", "aimLength", "destroyText", "destroyTextOffset"});
    zealot.look = ReadLook(t, "look");
    zealot.colliderRadius = t.PositiveFloat("colliderRadius");
    zealot.aim = ReadLook(t, "aim");
    zealot.aimLength = t.PositiveFloat("aimLength");
    zealot.destroyText = ReadLook(t, "destroyText");
    // An offset, so it may be negative; aimLength and colliderRadius may not.
    zealot.destroyTextOffset = t.FiniteFloat("destroyTextOffset");
    return zealot;
}

DroneScriptable ReadDrone(const engine::DataNode& root) {
    // No "template" here: this file gives tuning alone, so the reader returns the scriptable
    // itself and not a HazardsData struct.
    root.ExpectOnly({"life", "value", "damage", "aimAccuracy", "fireRate"});
    DroneScriptable drone;
    ReadEnemyScriptable(root, drone);
    drone.aimAccuracy = root.NonNegativeFloat("aimAccuracy");
    // Zero would fire a bullet every frame and drain the pool.
    drone.fireRate = root.PositiveSeconds("fireRate");
    return drone;
}

// The barrier has its own initialLife and does not go through ReadEnemyScriptable, so life, value
// and damage are unknown keys in its file.
HazardsData::BarrierData ReadBarrier(const engine::DataNode& root) {
    root.ExpectOnly({"initialLife", "look", "colliderRadius", "damageSeconds", "blockSeconds",
                     "destroySeconds"});
    HazardsData::BarrierData barrier;
    barrier.initialLife = root.PositiveFloat("initialLife");
    barrier.look = ReadLook(root, "look");
    barrier.colliderRadius = root.PositiveFloat("colliderRadius");
    barrier.damageSeconds = root.PositiveSeconds("damageSeconds");
    barrier.blockSeconds = root.PositiveSeconds("blockSeconds");
    barrier.destroySeconds = root.PositiveSeconds("destroySeconds");
    return barrier;
}

HazardsData::AerolitoData ReadAerolito(const engine::DataNode& root) {
    root.ExpectOnly({"minStartForce", "maxStartForce", "minStartScale", "maxStartScale", "mass",
                     "inertia", "angularDrag", "lifetime", "look", "colliderRadius"});
    HazardsData::AerolitoData rock;
    // The lower force need only be finite, so a range such as -3 to -1 is valid; the scales below
    // must be above 0.
    rock.minStartForce = root.FiniteFloat("minStartForce");
    // The minimum has to be read first, as it is the limit for this one.
    rock.maxStartForce = AtLeast(root, "maxStartForce", rock.minStartForce, "minStartForce");
    rock.minStartScale = root.PositiveFloat("minStartScale");
    rock.maxStartScale = AtLeast(root, "maxStartScale", rock.minStartScale, "minStartScale");
    rock.mass = root.PositiveFloat("mass");
    rock.inertia = root.NonNegativeFloat("inertia");
    rock.angularDrag = root.NonNegativeFloat("angularDrag");
    rock.lifetime = root.PositiveSeconds("lifetime");
    rock.look = ReadLook(root, "look");
    rock.colliderRadius = root.PositiveFloat("colliderRadius");
    return rock;
}

HazardsData::PropsSpawnData ReadPropsSpawn(const engine::DataNode& root) {
    root.ExpectOnly({"minSpawnRange", "maxSpawnRange"});
    HazardsData::PropsSpawnData spawn;
    spawn.minSpawnRange = root.NonNegativeFloat("minSpawnRange");
    spawn.maxSpawnRange = AtLeast(root, "maxSpawnRange", spawn.minSpawnRange, "minSpawnRange");
    // The minimum is 0 or more and the maximum no less, so this catches one case: both are 0. A
    // range of 0 to 0.5 passes.
    if (!(spawn.maxSpawnRange > 0.0f)) {
        // Zero would drop a rock every frame.
        root.Field("maxSpawnRange").Fail("must be a number above 0");
    }
    return spawn;
}

HazardsData::WarningData ReadWarning(const engine::DataNode& root) {
    root.ExpectOnly({"look", "position", "showSeconds", "alarmTimes"});
    HazardsData::WarningData sign;
    sign.look = ReadLook(root, "look");
    const engine::DataNode at = root.Array("position");
    // Tested before the two numbers are taken; a third number is refused as well, not dropped.
    if (at.Size() != 2) {
        at.Fail("expected 2 numbers (x, y)");
    }
    sign.position = {at.At(0).AsFloat(), at.At(1).AsFloat()};
    // Read before the alarm times because it is their upper limit.
    sign.showSeconds = root.PositiveSeconds("showSeconds");
    const engine::DataNode times = root.Array("alarmTimes");
    sign.alarmTimes.clear();
    for (std::size_t i = 0; i < times.Size(); ++i) {
        const engine::DataNode t = times.At(i);
        const float v = t.AsFloat();
        // Both ends count: with showSeconds 3, times 0 and 3 pass and 3.5 fails. The test is
        // written as a negation so that a NaN, which fails each comparison, is refused too.
        if (!(v >= 0.0f && v <= sign.showSeconds)) {
            t.Fail("must lie from 0 to \"showSeconds\"");
        }
        // Kept in file order, neither sorted nor stripped of duplicates; an empty array gives no
        // alarm times.
        sign.alarmTimes.push_back(v);
    }
    return sign;
}

}  // namespace

// Files are read in this order and the first bad one stops the load, so an error in a later file
// shows up only once the earlier one is mended.
HazardsData LoadHazardsData(const DataFileReader& read) {
    HazardsData data;
    data.bombBat = ReadBombBat(ReadRoot(read, kBombBatFile));
    data.hyperFire = ReadHyperFire(ReadRoot(read, kHyperFireFile));
    data.zealot = ReadZealot(ReadRoot(read, kZealotFile));
    data.barrier = ReadBarrier(ReadRoot(read, kBarrierFile));
    data.aerolito = ReadAerolito(ReadRoot(read, kAerolitoFile));
    data.propsSpawn = ReadPropsSpawn(ReadRoot(read, kPropsSpawnFile));
    data.drone = ReadDrone(ReadRoot(read, kDroneFile));
    data.warning = ReadWarning(ReadRoot(read, kWarningFile));
    return data;
}

const std::vector<std::string>& HazardsDataFileNames() {
    // Must list the same files as LoadHazardsData reads. Built on the first call and kept, so
    // callers may hold the reference.
    static const std::vector<std::string> names{
        std::string(kBombBatFile), std::string(kHyperFireFile), std::string(kZealotFile),
        std::string(kBarrierFile), std::string(kAerolitoFile),  std::string(kPropsSpawnFile),
        std::string(kDroneFile),   std::string(kWarningFile)};
    return names;
}

}  // namespace dashfall
