#include "run/AbilitiesData.h"

#include "platform/data/Json.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace dashfall {
namespace {

// Typed reads with the range each value needs to make sense in play.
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

AbilitiesData::Rgba Color(const engine::DataNode& node, std::string_view key) {
    const engine::DataNode list = node.Array(key);
    if (list.Size() != 3 && list.Size() != 4) {
        list.Fail("expected 3 or 4 numbers (red, green, blue, alpha)");
    }
    AbilitiesData::Rgba rgba{1.0f, 1.0f, 1.0f, 1.0f};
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

AbilitiesData::SparkTemplate ReadSpark(const engine::DataNode& node) {
    node.ExpectOnly({"lifeTime", "reach", "color", "size", "reachColor"});
    AbilitiesData::SparkTemplate s;
    s.lifeTime = Positive(node, "lifeTime");
    s.reach = Positive(node, "reach");
    s.color = Color(node, "color");
    s.size = Positive(node, "size");
    s.reachColor = Color(node, "reachColor");
    return s;
}

AbilitiesData::ThunderBoltTemplate ReadThunderBolt(const engine::DataNode& node) {
    node.ExpectOnly({"projetilSpeed", "damage", "fireRate", "color", "particleSize"});
    AbilitiesData::ThunderBoltTemplate t;
    t.projetilSpeed = Positive(node, "projetilSpeed");
    t.damage = NonNegative(node, "damage");
    t.fireRate = NonNegative(node, "fireRate");
    t.color = Color(node, "color");
    t.particleSize = Positive(node, "particleSize");
    return t;
}

AbilitiesData::CyberExplosionTemplate ReadCyberExplosion(const engine::DataNode& node) {
    node.ExpectOnly({"radius", "color"});
    AbilitiesData::CyberExplosionTemplate c;
    c.radius = Positive(node, "radius");
    c.color = Color(node, "color");
    return c;
}

AbilitiesData::ReviveBlastTemplate ReadReviveBlast(const engine::DataNode& node) {
    node.ExpectOnly({"duration"});
    AbilitiesData::ReviveBlastTemplate r;
    r.duration = Positive(node, "duration");
    return r;
}

AbilitiesData::PlayerBladeTemplate ReadPlayerBlade(const engine::DataNode& node) {
    node.ExpectOnly({"rotateSpeed"});
    AbilitiesData::PlayerBladeTemplate b;
    b.rotateSpeed = Finite(node, "rotateSpeed");
    return b;
}

AbilitiesData::PlayerTrailTemplate ReadPlayerTrail(const engine::DataNode& node) {
    node.ExpectOnly({"comboColor", "plainColor", "particleSize", "particleLifeTime"});
    AbilitiesData::PlayerTrailTemplate t;
    t.comboColor = Color(node, "comboColor");
    t.plainColor = Color(node, "plainColor");
    t.particleSize = Positive(node, "particleSize");
    t.particleLifeTime = Positive(node, "particleLifeTime");
    return t;
}

AbilitiesData::OverheatSparkTemplate ReadOverheatSpark(const engine::DataNode& node) {
    node.ExpectOnly({"color", "particleSize", "emissionRate", "radius"});
    AbilitiesData::OverheatSparkTemplate o;
    o.color = Color(node, "color");
    o.particleSize = Positive(node, "particleSize");
    o.emissionRate = NonNegative(node, "emissionRate");
    o.radius = NonNegative(node, "radius");
    return o;
}

AbilitiesData::SlashTemplate ReadSlash(const engine::DataNode& node) {
    node.ExpectOnly({"lifetime", "size"});
    AbilitiesData::SlashTemplate s;
    s.lifetime = Positive(node, "lifetime");
    s.size = Positive(node, "size");
    return s;
}

}  // namespace

const std::string& AbilitiesData::FileName() {
    static const std::string name = "abilities.json";
    return name;
}

AbilitiesData LoadAbilitiesData(const DataFileReader& read) {
    // Refusals name the file as it lies in the source tree.
    const std::string shown = "data/" + AbilitiesData::FileName();
    const std::optional<std::string> text = read ? read(AbilitiesData::FileName()) : std::nullopt;
    if (!text) {
        throw engine::DataError(shown, {}, "file not found");
    }
    const engine::DataFile file = engine::DataFile::Parse(shown, *text);
    const engine::DataNode root = file.Root();
    root.ExpectObject();
    root.ExpectOnly({"spark", "thunderBolt", "cyberExplosion", "reviveBlast", "playerBlade",
                     "playerTrail", "overheatSpark", "slash", "slashBlue"});

    AbilitiesData data;
    data.spark = ReadSpark(root.Object("spark"));
    data.thunderBolt = ReadThunderBolt(root.Object("thunderBolt"));
    data.cyberExplosion = ReadCyberExplosion(root.Object("cyberExplosion"));
    data.reviveBlast = ReadReviveBlast(root.Object("reviveBlast"));
    data.playerBlade = ReadPlayerBlade(root.Object("playerBlade"));
    data.playerTrail = ReadPlayerTrail(root.Object("playerTrail"));
    data.overheatSpark = ReadOverheatSpark(root.Object("overheatSpark"));
    data.slash = ReadSlash(root.Object("slash"));
    data.slashBlue = ReadSlash(root.Object("slashBlue"));
    return data;
}

}  // namespace dashfall
