#include "enemies/GunEnemiesData.h"

#include "platform/data/Json.h"

#include <cmath>
#include <string_view>

namespace dashfall {
namespace {

constexpr std::string_view kBannerFile = "enemies/banner.json";
constexpr std::string_view kFlyingSaucerFile = "enemies/flying_saucer.json";
constexpr std::string_view kHunterFile = "enemies/hunter.json";
constexpr std::string_view kMegaSonicFile = "enemies/mega_sonic.json";
constexpr std::string_view kProjectilesFile = "enemies/projectiles.json";

engine::DataFile ReadFile(const DataFileReader& read, std::string_view relativePath) {
    // Refusals name the file as it lies in the source tree.
    const std::string shown = "data/" + std::string(relativePath);
    const std::optional<std::string> text = read ? read(std::string(relativePath)) : std::nullopt;
    if (!text) {
        throw engine::DataError(shown, {}, "file not found");
    }
    return engine::DataFile::Parse(shown, *text);
}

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

std::int32_t WholeNonNegative(const engine::DataNode& node, std::string_view key) {
    const int v = node.Int(key);
    if (v < 0) {
        node.Field(key).Fail("must be a whole number of at least 0");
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

/// The look fields every template object carries; the caller lists them as known.
GunEnemiesData::Look ReadLook(const engine::DataNode& node) {
    GunEnemiesData::Look look;
    look.color = Rgba(node, "color");
    look.size = Positive(node, "size");
    look.colliderRadius = Positive(node, "colliderRadius");
    return look;
}

/// What every enemy asset holds; the caller lists the fields as known.
void ReadEnemyAsset(const engine::DataNode& node, EnemyScriptable& asset) {
    asset.life = Positive(node, "life");
    asset.value = WholeNonNegative(node, "value");
    asset.damage = NonNegative(node, "damage");
}

GunEnemiesData::BannerTemplate ReadBanner(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::BannerTemplate b;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "fireRate"});
    ReadEnemyAsset(asset, b.asset);
    b.asset.fireRate = Positive(asset, "fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"axis01MaxRotation", "axis02MaxRotation", "antecipationTime", "color", "size",
                  "colliderRadius"});
    b.axis01MaxRotation = Finite(t, "axis01MaxRotation");
    b.axis02MaxRotation = Finite(t, "axis02MaxRotation");
    b.antecipationTime = Positive(t, "antecipationTime");
    b.look = ReadLook(t);
    return b;
}

GunEnemiesData::FlyingSaucerTemplate ReadFlyingSaucer(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::FlyingSaucerTemplate s;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly(
        {"life", "value", "damage", "rotationSpeed", "fireRate", "fireLoop", "delayToFire"});
    ReadEnemyAsset(asset, s.asset);
    s.asset.rotationSpeed = Finite(asset, "rotationSpeed");
    s.asset.fireRate = Positive(asset, "fireRate");
    s.asset.fireLoop = NonNegative(asset, "fireLoop");
    s.asset.delayToFire = NonNegative(asset, "delayToFire");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"color", "size", "colliderRadius"});
    s.look = ReadLook(t);
    return s;
}

GunEnemiesData::HunterTemplate ReadHunter(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::HunterTemplate h;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "rotationSpeed", "moveSpeed", "timeToMove",
                      "fireLoops", "fireRate"});
    ReadEnemyAsset(asset, h.asset);
    // The spin is drawn from [-rotationSpeed, rotationSpeed], so it is a size.
    h.asset.rotationSpeed = NonNegative(asset, "rotationSpeed");
    h.asset.moveSpeed = Positive(asset, "moveSpeed");
    h.asset.timeToMove = NonNegative(asset, "timeToMove");
    h.asset.fireLoops = NonNegative(asset, "fireLoops");
    h.asset.fireRate = Positive(asset, "fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"color", "size", "colliderRadius"});
    h.look = ReadLook(t);
    return h;
}

GunEnemiesData::MegaSonicTemplate ReadMegaSonic(const engine::DataNode& root) {
    root.ExpectOnly({"asset", "template"});
    GunEnemiesData::MegaSonicTemplate m;
    const engine::DataNode asset = root.Object("asset");
    asset.ExpectOnly({"life", "value", "damage", "moveSpeed", "followAccuracy", "fireRate"});
    ReadEnemyAsset(asset, m.asset);
    m.asset.moveSpeed = NonNegative(asset, "moveSpeed");
    m.asset.followAccuracy = NonNegative(asset, "followAccuracy");
    m.asset.fireRate = Positive(asset, "fireRate");
    const engine::DataNode t = root.Object("template");
    t.ExpectOnly({"bulletSpeed", "color", "size", "colliderRadius"});
    m.bulletSpeed = NonNegative(t, "bulletSpeed");
    m.look = ReadLook(t);
    return m;
}

GunEnemiesData::BulletTemplate ReadBullet(const engine::DataNode& node) {
    node.ExpectOnly(
        {"timeToBecameHitable", "speed", "damage", "lifeTime", "color", "size", "colliderRadius"});
    GunEnemiesData::BulletTemplate b;
    b.timeToBecameHitable = NonNegative(node, "timeToBecameHitable");
    b.speed = Positive(node, "speed");
    b.damage = NonNegative(node, "damage");
    b.lifeTime = Positive(node, "lifeTime");
    b.look = ReadLook(node);
    return b;
}

GunEnemiesData::MissileTemplate ReadMissile(const engine::DataNode& node) {
    node.ExpectOnly({"angularVelocity", "moveSpeed", "damage", "timeToBecomeHitable", "lifeTime",
                     "color", "size", "colliderRadius"});
    GunEnemiesData::MissileTemplate m;
    m.angularVelocity = NonNegative(node, "angularVelocity");
    m.moveSpeed = Positive(node, "moveSpeed");
    m.damage = NonNegative(node, "damage");
    m.timeToBecomeHitable = NonNegative(node, "timeToBecomeHitable");
    m.lifeTime = Positive(node, "lifeTime");
    m.look = ReadLook(node);
    return m;
}

GunEnemiesData::OrbTemplate ReadOrb(const engine::DataNode& node) {
    node.ExpectOnly({"antecipationTime", "damage", "color", "size", "colliderRadius"});
    GunEnemiesData::OrbTemplate o;
    o.antecipationTime = Positive(node, "antecipationTime");
    o.damage = NonNegative(node, "damage");
    o.look = ReadLook(node);
    return o;
}

}  // namespace

const std::vector<std::string>& GunEnemiesData::FileNames() {
    static const std::vector<std::string> names = {
        std::string(kBannerFile), std::string(kFlyingSaucerFile), std::string(kHunterFile),
        std::string(kMegaSonicFile), std::string(kProjectilesFile)};
    return names;
}

GunEnemiesData LoadGunEnemiesData(const DataFileReader& read) {
    GunEnemiesData data;
    data.banner = ReadBanner(ReadFile(read, kBannerFile).Root().ExpectObject());
    data.flyingSaucer = ReadFlyingSaucer(ReadFile(read, kFlyingSaucerFile).Root().ExpectObject());
    data.hunter = ReadHunter(ReadFile(read, kHunterFile).Root().ExpectObject());
    data.megaSonic = ReadMegaSonic(ReadFile(read, kMegaSonicFile).Root().ExpectObject());

    const engine::DataFile projectiles = ReadFile(read, kProjectilesFile);
    const engine::DataNode root = projectiles.Root();
    root.ExpectOnly({"Bullet", "BannerBullet", "OracleBullet", "HomingMissile", "OracleExplosion"});
    data.bullet = ReadBullet(root.Object("Bullet"));
    data.bannerBullet = ReadBullet(root.Object("BannerBullet"));
    data.oracleBullet = ReadBullet(root.Object("OracleBullet"));
    data.homingMissile = ReadMissile(root.Object("HomingMissile"));
    data.explosiveOrb = ReadOrb(root.Object("OracleExplosion"));
    return data;
}

}  // namespace dashfall
