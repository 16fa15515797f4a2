/*
 * Turns five JSON files into one GunEnemiesData. LoadGunEnemiesData opens each file and hands its
 * root to readers that refuse unknown keys first, then copy the fields through range-checked
 * getters and return the filled struct by value. The four enemy files split into an "asset" part,
 * the tuning, and a "template" part, the object's own values; the projectiles file holds five
 * sections side by side. A bad field throws, so a caller gets a complete set or nothing.
 */
#include "enemies/GunEnemiesData.h"

#include "run/DataReading.h"

#include <string_view>

namespace dashfall {
namespace {

// Paths are relative to the data folder. Each name is used for loading and again in FileNames, so
// both take their spelling from here.
constexpr std::string_view kBannerFile = "enemies/banner.json";
constexpr std::string_view kFlyingSaucerFile = "enemies/flying_saucer.json";
constexpr std::string_view kHunterFile = "enemies/hunter.json";
constexpr std::string_view kMegaSonicFile = "enemies/mega_sonic.json";
constexpr std::string_view kProjectilesFile = "enemies/projectiles.json";

/// The look fields every template object carries; the caller lists them as known.
GunEnemiesData::Look ReadGunLook(const engine::DataNode& node) {
    GunEnemiesData::Look look;
    // All three keys are required: the defaults in Look never stand in for a field the file leaves
    // out.
    look.color = ReadRgba(node, "color");
    look.size = node.PositiveFloat("size");
    look.colliderRadius = node.PositiveFloat("colliderRadius");
    return look;
}

GunEnemiesData::BannerTemplate ReadBanner(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::BannerTemplate b;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "fireRate"});
    // Takes the part of the tuning that the enemy kinds share, which is why life, value and damage
    // are listed above but not read here by name.
    ReadEnemyScriptable(asset, b.asset);
    b.asset.fireRate = asset.PositiveSeconds("fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"axis01MaxRotation", "axis02MaxRotation", "antecipationTime", "color", "size",
                  "colliderRadius"});
    // Hinge angles need only be finite: a negative one passes, so a part may open the other way.
    b.axis01MaxRotation = t.FiniteFloat("axis01MaxRotation");
    b.axis02MaxRotation = t.FiniteFloat("axis02MaxRotation");
    b.antecipationTime = t.PositiveSeconds("antecipationTime");
    b.look = ReadGunLook(t);
    return b;
}

GunEnemiesData::FlyingSaucerTemplate ReadFlyingSaucer(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::FlyingSaucerTemplate s;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly(
        {"life", "value", "damage", "rotationSpeed", "fireRate", "fireLoop", "delayToFire"});
    ReadEnemyScriptable(asset, s.asset);
    // Signed, unlike the hunter's: the saucer turns by this amount each frame, so -2 spins it the
    // opposite way to 2.
    s.asset.rotationSpeed = asset.FiniteFloat("rotationSpeed");
    s.asset.fireRate = asset.PositiveSeconds("fireRate");
    // Kept as a float and allowed to be 0. The gun fires while its shot count is below it, so 0
    // fires nothing, 3 fires three and 2.5 also fires three.
    s.asset.fireLoop = asset.NonNegativeFloat("fireLoop");
    s.asset.delayToFire = asset.Seconds("delayToFire");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"color", "size", "colliderRadius"});
    s.look = ReadGunLook(t);
    return s;
}

GunEnemiesData::HunterTemplate ReadHunter(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::HunterTemplate h;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "rotationSpeed", "moveSpeed", "timeToMove",
                      "fireLoops", "fireRate"});
    ReadEnemyScriptable(asset, h.asset);
    // The spin is drawn from [-rotationSpeed, rotationSpeed], so it is a size.
    h.asset.rotationSpeed = asset.NonNegativeFloat("rotationSpeed");
    h.asset.moveSpeed = asset.PositiveFloat("moveSpeed");
    h.asset.timeToMove = asset.Seconds("timeToMove");
    h.asset.fireLoops = asset.NonNegativeFloat("fireLoops");
    h.asset.fireRate = asset.PositiveSeconds("fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"color", "size", "colliderRadius"});
    h.look = ReadGunLook(t);
    return h;
}

GunEnemiesData::MegaSonicTemplate ReadMegaSonic(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::MegaSonicTemplate m;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "moveSpeed", "followAccuracy", "fireRate"});
    ReadEnemyScriptable(asset, m.asset);
    m.asset.moveSpeed = asset.NonNegativeFloat("moveSpeed");
    m.asset.followAccuracy = asset.NonNegativeFloat("followAccuracy");
    m.asset.fireRate = asset.PositiveSeconds("fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"bulletSpeed", "color", "size", "colliderRadius"});
    m.bulletSpeed = t.NonNegativeFloat("bulletSpeed");
    m.look = ReadGunLook(t);
    return m;
}

// Serves three sections of the projectiles file, so a key added here becomes required in Bullet,
// BannerBullet and OracleBullet alike.
GunEnemiesData::BulletTemplate ReadBullet(const engine::DataNode& node) {
    node.ExpectOnly(
        {"timeToBecameHitable", "speed", "damage", "lifeTime", "color", "size", "colliderRadius"});
    GunEnemiesData::BulletTemplate b;
    // The key is spelt differently from the missile's timeToBecomeHitable; each must match its own
    // section of the file, or it is refused as unknown.
    b.timeToBecameHitable = node.Seconds("timeToBecameHitable");
    b.speed = node.PositiveFloat("speed");
    b.damage = node.NonNegativeFloat("damage");
    b.lifeTime = node.PositiveSeconds("lifeTime");
    b.look = ReadGunLook(node);
    return b;
}

GunEnemiesData::MissileTemplate ReadMissile(const engine::DataNode& node) {
    node.ExpectOnly({"angularVelocity", "moveSpeed", "damage", "timeToBecomeHitable", "lifeTime",
                     "color", "size", "colliderRadius"});
    GunEnemiesData::MissileTemplate m;
    m.angularVelocity = node.NonNegativeFloat("angularVelocity");
    m.moveSpeed = node.PositiveFloat("moveSpeed");
    m.damage = node.NonNegativeFloat("damage");
    m.timeToBecomeHitable = node.Seconds("timeToBecomeHitable");
    m.lifeTime = node.PositiveSeconds("lifeTime");
    m.look = ReadGunLook(node);
    return m;
}

GunEnemiesData::OrbTemplate ReadOrb(const engine::DataNode& node) {
    node.ExpectOnly({"antecipationTime", "damage", "color", "size", "colliderRadius"});
    GunEnemiesData::OrbTemplate o;
    o.antecipationTime = node.PositiveSeconds("antecipationTime");
    o.damage = node.NonNegativeFloat("damage");
    o.look = ReadGunLook(node);
    return o;
}

}  // namespace

const std::vector<std::string>& GunEnemiesData::FileNames() {
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. A file added to LoadGunEnemiesData needs its entry here too.
    static const std::vector<std::string> names = {
        std::string(kBannerFile), std::string(kFlyingSaucerFile), std::string(kHunterFile),
        std::string(kMegaSonicFile), std::string(kProjectilesFile)};
    return names;
}

GunEnemiesData LoadGunEnemiesData(const DataFileReader& read) {
    GunEnemiesData data;
    data.banner = ReadBanner(ReadDataFile(read, kBannerFile).Root().ExpectObject());
    data.flyingSaucer =
        ReadFlyingSaucer(ReadDataFile(read, kFlyingSaucerFile).Root().ExpectObject());
    data.hunter = ReadHunter(ReadDataFile(read, kHunterFile).Root().ExpectObject());
    data.megaSonic = ReadMegaSonic(ReadDataFile(read, kMegaSonicFile).Root().ExpectObject());

    const engine::DataFile projectiles = ReadDataFile(read, kProjectilesFile);
    const engine::DataNode root = projectiles.Root();
    // Unknown sections are refused here and a missing one by Object below, so the file must hold
    // exactly these five.
    root.ExpectOnly({"Bullet", "BannerBullet", "OracleBullet", "HomingMissile", "OracleExplosion"});
    data.bullet = ReadBullet(root.Object("Bullet"));
    data.bannerBullet = ReadBullet(root.Object("BannerBullet"));
    data.oracleBullet = ReadBullet(root.Object("OracleBullet"));
    data.homingMissile = ReadMissile(root.Object("HomingMissile"));
    // The section carries the pool's name for the orb, not the field's.
    data.explosiveOrb = ReadOrb(root.Object("OracleExplosion"));
    return data;
}

}  // namespace dashfall
