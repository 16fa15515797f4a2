/*
 * Turns the ability tuning file into one AbilitiesData value. LoadAbilitiesData parses the text
 * and checks the root's keys, then hands each section to a small reader that refuses unknown keys
 * before it fetches its fields through range-checking getters. No state is kept between calls, and
 * bad input leaves as an exception, so a caller gets a complete set or none.
 */
#include "run/AbilitiesData.h"

#include "run/DataReading.h"

namespace dashfall {
namespace {

AbilitiesData::SparkTemplate ReadSpark(const engine::DataNode& node) {
    // This list has to name each key read below: a field added to the template needs its key here
    // too, or a file that carries it is refused.
    node.ExpectOnly({"lifeTime", "reach", "color", "size", "reachColor"});
    AbilitiesData::SparkTemplate s;
    s.lifeTime = node.PositiveSeconds("lifeTime");
    s.reach = node.PositiveFloat("reach");
    s.color = ReadRgba(node, "color");
    s.size = node.PositiveFloat("size");
    s.reachColor = ReadRgba(node, "reachColor");
    return s;
}

AbilitiesData::ThunderBoltTemplate ReadThunderBolt(const engine::DataNode& node) {
    node.ExpectOnly({"projetilSpeed", "damage", "fireRate", "color", "particleSize"});
    AbilitiesData::ThunderBoltTemplate t;
    t.projetilSpeed = node.PositiveFloat("projetilSpeed");
    // Zero is a valid damage, while a speed or particle size of zero is refused.
    t.damage = node.NonNegativeFloat("damage");
    t.fireRate = node.Seconds("fireRate");
    t.color = ReadRgba(node, "color");
    t.particleSize = node.PositiveFloat("particleSize");
    return t;
}

AbilitiesData::CyberExplosionTemplate ReadCyberExplosion(const engine::DataNode& node) {
    node.ExpectOnly({"radius", "color"});
    AbilitiesData::CyberExplosionTemplate c;
    c.radius = node.PositiveFloat("radius");
    c.color = ReadRgba(node, "color");
    return c;
}

AbilitiesData::ReviveBlastTemplate ReadReviveBlast(const engine::DataNode& node) {
    node.ExpectOnly({"duration"});
    AbilitiesData::ReviveBlastTemplate r;
    r.duration = node.PositiveSeconds("duration");
    return r;
}

AbilitiesData::PlayerBladeTemplate ReadPlayerBlade(const engine::DataNode& node) {
    node.ExpectOnly({"rotateSpeed"});
    AbilitiesData::PlayerBladeTemplate b;
    // Zero and negative values pass as well, since the rate has a direction; the number only has
    // to be finite.
    b.rotateSpeed = node.FiniteFloat("rotateSpeed");
    return b;
}

AbilitiesData::PlayerTrailTemplate ReadPlayerTrail(const engine::DataNode& node) {
    node.ExpectOnly({"comboColor", "plainColor", "particleSize", "particleLifeTime"});
    AbilitiesData::PlayerTrailTemplate t;
    t.comboColor = ReadRgba(node, "comboColor");
    t.plainColor = ReadRgba(node, "plainColor");
    t.particleSize = node.PositiveFloat("particleSize");
    t.particleLifeTime = node.PositiveSeconds("particleLifeTime");
    return t;
}

AbilitiesData::OverheatSparkTemplate ReadOverheatSpark(const engine::DataNode& node) {
    node.ExpectOnly({"color", "particleSize", "emissionRate", "radius"});
    AbilitiesData::OverheatSparkTemplate o;
    o.color = ReadRgba(node, "color");
    o.particleSize = node.PositiveFloat("particleSize");
    // Zero is accepted for the rate and the radius: no particles per second, or sparks that all
    // start from one point.
    o.emissionRate = node.NonNegativeFloat("emissionRate");
    o.radius = node.NonNegativeFloat("radius");
    return o;
}

AbilitiesData::SlashTemplate ReadSlash(const engine::DataNode& node) {
    node.ExpectOnly({"lifetime", "size"});
    AbilitiesData::SlashTemplate s;
    s.lifetime = node.PositiveSeconds("lifetime");
    s.size = node.PositiveFloat("size");
    return s;
}

}  // namespace

const std::string& AbilitiesData::FileName() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string name = "abilities.json";
    return name;
}

AbilitiesData LoadAbilitiesData(const DataFileReader& read) {
    const engine::DataFile file = ReadDataFile(read, AbilitiesData::FileName());
    const engine::DataNode root = file.Root();
    root.ExpectObject();
    root.ExpectOnly({"spark", "thunderBolt", "cyberExplosion", "reviveBlast", "playerBlade",
                     "playerTrail", "overheatSpark", "slash", "slashBlue"});

    // The defaults in the header never stand in for absent data: each member is overwritten below,
    // and a missing section or field throws.
    AbilitiesData data;
    data.spark = ReadSpark(root.Object("spark"));
    data.thunderBolt = ReadThunderBolt(root.Object("thunderBolt"));
    data.cyberExplosion = ReadCyberExplosion(root.Object("cyberExplosion"));
    data.reviveBlast = ReadReviveBlast(root.Object("reviveBlast"));
    data.playerBlade = ReadPlayerBlade(root.Object("playerBlade"));
    data.playerTrail = ReadPlayerTrail(root.Object("playerTrail"));
    data.overheatSpark = ReadOverheatSpark(root.Object("overheatSpark"));
    data.slash = ReadSlash(root.Object("slash"));
    // Both slashes go through one reader, so they share the same fields and limits and differ only
    // in their numbers.
    data.slashBlue = ReadSlash(root.Object("slashBlue"));
    return data;
}

}  // namespace dashfall
