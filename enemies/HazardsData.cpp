#include "enemies/HazardsData.h"

#include "platform/data/DataError.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataNode.h"

#include <cmath>
#include <initializer_list>
#include <optional>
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

// Refusals name the file as it lies in the source tree.
std::string ShownName(std::string_view relativePath) {
    return "data/" + std::string(relativePath);
}

engine::DataNode ReadRoot(const DataFileReader& read, std::string_view relativePath) {
    const std::optional<std::string> text = read ? read(std::string(relativePath)) : std::nullopt;
    if (!text) {
        throw engine::DataError(ShownName(relativePath), {}, "file not found");
    }
    engine::DataNode root = engine::DataFile::Parse(ShownName(relativePath), *text).Root();
    root.ExpectObject();
    return root;
}

float Finite(const engine::DataNode& node, std::string_view key) {
    const float v = node.Float(key);
    if (!std::isfinite(v)) {
        node.Field(key).Fail("must be a finite number");
    }
    return v;
}

float Positive(const engine::DataNode& node, std::string_view key) {
    const float v = node.Float(key);
    if (!(v > 0.0f) || !std::isfinite(v)) {
        node.Field(key).Fail("must be a number above 0");
    }
    return v;
}

float NonNegative(const engine::DataNode& node, std::string_view key) {
    const float v = node.Float(key);
    if (!(v >= 0.0f) || !std::isfinite(v)) {
        node.Field(key).Fail("must be a number of at least 0");
    }
    return v;
}

/// A value that must not lie below an earlier one of the same range.
float AtLeast(const engine::DataNode& node, std::string_view key, float low,
              std::string_view lowKey) {
    const float v = Finite(node, key);
    if (v < low) {
        node.Field(key).Fail("must not be below \"" + std::string(lowKey) + "\"");
    }
    return v;
}

std::string Name(const engine::DataNode& node, std::string_view key) {
    std::string v = node.String(key);
    if (v.empty()) {
        node.Field(key).Fail("must not be empty");
    }
    return v;
}

std::array<float, 4> Rgba(const engine::DataNode& node, std::string_view key) {
    const engine::DataNode list = node.Array(key);
    if (list.Size() != 3 && list.Size() != 4) {
        list.Fail("expected 3 or 4 numbers (red, green, blue, alpha)");
    }
    std::array<float, 4> rgba{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const engine::DataNode channel = list.At(i);
        const float v = channel.AsFloat();
        if (!(v >= 0.0f && v <= 1.0f)) {
            channel.Fail("must be a number from 0 to 1");
        }
        rgba[i] = v;
    }
    return rgba;
}

Look ReadLook(const engine::DataNode& parent, std::string_view key) {
    const engine::DataNode node = parent.Object(key);
    node.ExpectOnly({"sprite", "color", "scale"});
    Look look;
    look.sprite = Name(node, "sprite");
    look.color = Rgba(node, "color");
    look.scale = Positive(node, "scale");
    return look;
}

/// What every enemy's tuning has: life, value and damage.
void ReadEnemy(const engine::DataNode& root, EnemyScriptable& out) {
    out.life = Positive(root, "life");
    out.value = root.Int("value");
    if (out.value < 0) {
        root.Field("value").Fail("must be a whole number of at least 0");
    }
    out.damage = NonNegative(root, "damage");
}

HazardsData::BombBatData ReadBombBat(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "fireRate", "antecipationTime", "template"});
    HazardsData::BombBatData bat;
    ReadEnemy(root, bat.tuning);
    bat.tuning.fireRate = NonNegative(root, "fireRate");
    bat.tuning.antecipationTime = NonNegative(root, "antecipationTime");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly(
        {"look", "colliderRadius", "chargeParticle", "energyCircle", "gunAngles", "gunDistance"});
    bat.look = ReadLook(t, "look");
    bat.colliderRadius = Positive(t, "colliderRadius");
    bat.chargeParticle = ReadLook(t, "chargeParticle");
    bat.energyCircle = ReadLook(t, "energyCircle");
    const engine::DataNode angles = t.Array("gunAngles");
    if (angles.Size() < kBombBatMuzzles) {
        angles.Fail("expected at least 4 muzzle angles (the burst fires from four)");
    }
    bat.gunAngles.clear();
    for (std::size_t i = 0; i < angles.Size(); ++i) {
        const engine::DataNode a = angles.At(i);
        const float v = a.AsFloat();
        if (!std::isfinite(v)) {
            a.Fail("must be a finite number");
        }
        bat.gunAngles.push_back(v);
    }
    bat.gunDistance = NonNegative(t, "gunDistance");
    return bat;
}

HazardsData::HyperFireData ReadHyperFire(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "rotationSpeed", "moveSpeed", "inChargeMoveSpeed",
                     "timeToCharge", "warningFeedbackTime", "chargeDuration", "template"});
    HazardsData::HyperFireData fire;
    ReadEnemy(root, fire.tuning);
    fire.tuning.rotationSpeed = NonNegative(root, "rotationSpeed");
    fire.tuning.moveSpeed = NonNegative(root, "moveSpeed");
    fire.tuning.inChargeMoveSpeed = NonNegative(root, "inChargeMoveSpeed");
    fire.tuning.timeToCharge = NonNegative(root, "timeToCharge");
    fire.tuning.warningFeedbackTime = NonNegative(root, "warningFeedbackTime");
    fire.tuning.chargeDuration = NonNegative(root, "chargeDuration");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"look", "colliderRadius", "fireLength", "fireWidth"});
    fire.look = ReadLook(t, "look");
    fire.colliderRadius = Positive(t, "colliderRadius");
    fire.fireLength = Positive(t, "fireLength");
    fire.fireWidth = Positive(t, "fireWidth");
    return fire;
}

HazardsData::ZealotData ReadZealot(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "fireRate", "antecipationTime", "template"});
    HazardsData::ZealotData zealot;
    ReadEnemy(root, zealot.tuning);
    zealot.tuning.fireRate = NonNegative(root, "fireRate");
    zealot.tuning.antecipationTime = NonNegative(root, "antecipationTime");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly(
        {"look", "colliderRadius", "aim", "aimLength", "destroyText", "destroyTextOffset"});
    zealot.look = ReadLook(t, "look");
    zealot.colliderRadius = Positive(t, "colliderRadius");
    zealot.aim = ReadLook(t, "aim");
    zealot.aimLength = Positive(t, "aimLength");
    zealot.destroyText = ReadLook(t, "destroyText");
    zealot.destroyTextOffset = Finite(t, "destroyTextOffset");
    return zealot;
}

DroneScriptable ReadDrone(const engine::DataNode& root) {
    root.ExpectOnly({"life", "value", "damage", "aimAccuracy", "fireRate"});
    DroneScriptable drone;
    ReadEnemy(root, drone);
    drone.aimAccuracy = NonNegative(root, "aimAccuracy");
    // Zero would fire a bullet every frame and drain the pool.
    drone.fireRate = Positive(root, "fireRate");
    return drone;
}

HazardsData::BarrierData ReadBarrier(const engine::DataNode& root) {
    root.ExpectOnly({"initialLife", "look", "colliderRadius", "damageSeconds", "blockSeconds",
                     "destroySeconds"});
    HazardsData::BarrierData barrier;
    barrier.initialLife = Positive(root, "initialLife");
    barrier.look = ReadLook(root, "look");
    barrier.colliderRadius = Positive(root, "colliderRadius");
    barrier.damageSeconds = Positive(root, "damageSeconds");
    barrier.blockSeconds = Positive(root, "blockSeconds");
    barrier.destroySeconds = Positive(root, "destroySeconds");
    return barrier;
}

HazardsData::AerolitoData ReadAerolito(const engine::DataNode& root) {
    root.ExpectOnly({"minStartForce", "maxStartForce", "minStartScale", "maxStartScale", "mass",
                     "inertia", "angularDrag", "lifetime", "look", "colliderRadius"});
    HazardsData::AerolitoData rock;
    rock.minStartForce = Finite(root, "minStartForce");
    rock.maxStartForce = AtLeast(root, "maxStartForce", rock.minStartForce, "minStartForce");
    rock.minStartScale = Positive(root, "minStartScale");
    rock.maxStartScale = AtLeast(root, "maxStartScale", rock.minStartScale, "minStartScale");
    rock.mass = Positive(root, "mass");
    rock.inertia = NonNegative(root, "inertia");
    rock.angularDrag = NonNegative(root, "angularDrag");
    rock.lifetime = Positive(root, "lifetime");
    rock.look = ReadLook(root, "look");
    rock.colliderRadius = Positive(root, "colliderRadius");
    return rock;
}

HazardsData::PropsSpawnData ReadPropsSpawn(const engine::DataNode& root) {
    root.ExpectOnly({"minSpawnRange", "maxSpawnRange"});
    HazardsData::PropsSpawnData spawn;
    spawn.minSpawnRange = NonNegative(root, "minSpawnRange");
    spawn.maxSpawnRange = AtLeast(root, "maxSpawnRange", spawn.minSpawnRange, "minSpawnRange");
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
    if (at.Size() != 2) {
        at.Fail("expected 2 numbers (x, y)");
    }
    sign.position = {at.At(0).AsFloat(), at.At(1).AsFloat()};
    sign.showSeconds = Positive(root, "showSeconds");
    const engine::DataNode times = root.Array("alarmTimes");
    sign.alarmTimes.clear();
    for (std::size_t i = 0; i < times.Size(); ++i) {
        const engine::DataNode t = times.At(i);
        const float v = t.AsFloat();
        if (!(v >= 0.0f && v <= sign.showSeconds)) {
            t.Fail("must lie from 0 to \"showSeconds\"");
        }
        sign.alarmTimes.push_back(v);
    }
    return sign;
}

}  // namespace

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
    static const std::vector<std::string> names{
        std::string(kBombBatFile), std::string(kHyperFireFile), std::string(kZealotFile),
        std::string(kBarrierFile), std::string(kAerolitoFile),  std::string(kPropsSpawnFile),
        std::string(kDroneFile),   std::string(kWarningFile)};
    return names;
}

}  // namespace dashfall
