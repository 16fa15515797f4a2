#include "run/GameData.h"

#include "enemies/GunEnemiesData.h"
#include "enemies/HazardsData.h"
#include "run/AbilitiesData.h"
#include "run/prefabs/PrefabLibrary.h"
#include "screens/RewardedVideoController.h"
#include "toolkit/AdmobData.h"

#include "platform/data/Json.h"

#include <cmath>
#include <string_view>

namespace dashfall {
namespace {

constexpr std::string_view kPlayerFile = "player.json";
constexpr std::string_view kEffectsFile = "effects.json";
constexpr std::string_view kPoolFile = "pool.json";
constexpr std::string_view kRunFile = "run.json";

// Refusals name the file as it lies in the source tree.
std::string ShownName(std::string_view relativePath) {
    return "data/" + std::string(relativePath);
}

engine::DataFile ReadFile(const DataFileReader& read, std::string_view relativePath) {
    const std::optional<std::string> text = read ? read(std::string(relativePath)) : std::nullopt;
    if (!text) {
        throw engine::DataError(ShownName(relativePath), {}, "file not found");
    }
    return engine::DataFile::Parse(ShownName(relativePath), *text);
}

// Typed reads with the range each value needs to make sense in play.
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

float Fraction(const engine::DataNode& node, std::string_view key) {
    const float v = node.Float(key);
    if (!(v >= 0.0f && v <= 1.0f)) {
        node.Field(key).Fail("must be a number from 0 to 1");
    }
    return v;
}

int Count(const engine::DataNode& node, std::string_view key) {
    const int v = node.Int(key);
    if (v < 0) {
        node.Field(key).Fail("must be a whole number of at least 0");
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

GameData::Look ReadLook(const engine::DataNode& node) {
    node.ExpectObject();
    node.ExpectOnly({"sprite", "color", "scale"});
    GameData::Look look;
    look.sprite = Name(node, "sprite");
    look.color = Rgba(node, "color");
    look.scale = Positive(node, "scale");
    return look;
}

GameData::Player ReadPlayer(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"life",
                     "dashCoolDown",
                     "walkSpeed",
                     "dashSpeed",
                     "dashRange",
                     "hitsToSpecialMove",
                     "invulnerabilityTime",
                     "baseDamage",
                     "walkDamage",
                     "maxBonusCapacity",
                     "timeToActivate",
                     "comboDuration",
                     "timeTiDisableCharge",
                     "sparkChanceToSpawn",
                     "loadSavedValues",
                     "colliderRadius",
                     "body",
                     "blades",
                     "shield",
                     "chargeOrb",
                     "chargeReady",
                     "reviveBlast",
                     "reviveBlastSeconds",
                     "trailTime"});
    GameData::Player p;
    p.life = Positive(root, "life");
    p.dashCoolDown = NonNegative(root, "dashCoolDown");
    p.walkSpeed = Positive(root, "walkSpeed");
    p.dashSpeed = Positive(root, "dashSpeed");
    p.dashRange = Positive(root, "dashRange");
    p.hitsToSpecialMove = Count(root, "hitsToSpecialMove");
    p.invulnerabilityTime = NonNegative(root, "invulnerabilityTime");
    p.baseDamage = NonNegative(root, "baseDamage");
    p.walkDamage = NonNegative(root, "walkDamage");
    p.maxBonusCapacity = NonNegative(root, "maxBonusCapacity");
    p.timeToActivate = NonNegative(root, "timeToActivate");
    p.comboDuration = NonNegative(root, "comboDuration");
    p.timeTiDisableCharge = NonNegative(root, "timeTiDisableCharge");
    p.sparkChanceToSpawn = Fraction(root, "sparkChanceToSpawn");
    p.loadSavedValues = root.Bool("loadSavedValues");
    p.colliderRadius = Positive(root, "colliderRadius");
    p.body = ReadLook(root.Object("body"));
    p.blades = ReadLook(root.Object("blades"));
    p.shield = ReadLook(root.Object("shield"));
    p.chargeOrb = ReadLook(root.Object("chargeOrb"));
    p.chargeReady = ReadLook(root.Object("chargeReady"));
    p.reviveBlast = ReadLook(root.Object("reviveBlast"));
    p.reviveBlastSeconds = Positive(root, "reviveBlastSeconds");
    p.trailTime = Positive(root, "trailTime");
    return p;
}

std::vector<GameData::Effect> ReadEffects(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"effects"});
    const engine::DataNode list = root.Array("effects");
    std::vector<GameData::Effect> effects;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const engine::DataNode node = list.At(i);
        node.ExpectObject();
        node.ExpectOnly({"tag", "sprite", "color", "scale", "lifetime", "damageRadius"});
        GameData::Effect e;
        e.tag = Name(node, "tag");
        for (const GameData::Effect& earlier : effects) {
            if (earlier.tag == e.tag) {
                node.Field("tag").Fail("\"" + e.tag + "\" is listed twice");
            }
        }
        e.look.sprite = Name(node, "sprite");
        e.look.color = Rgba(node, "color");
        e.look.scale = Positive(node, "scale");
        e.lifetime = Positive(node, "lifetime");
        if (node.Has("damageRadius")) {
            e.damageRadius = Positive(node, "damageRadius");
        }
        effects.push_back(std::move(e));
    }
    return effects;
}

GameData::Pool ReadPool(const engine::DataNode& root, const PrefabLibrary& known) {
    root.ExpectObject();
    root.ExpectOnly({"itemsToPool", "enemiesRef"});
    GameData::Pool pool;
    auto checkTag = [&known](const engine::DataNode& tagNode, const std::string& tag) {
        if (!known.Find(tag)) {
            tagNode.Fail("no template named \"" + tag + "\"");
        }
    };
    const engine::DataNode items = root.Array("itemsToPool");
    for (std::size_t i = 0; i < items.Size(); ++i) {
        const engine::DataNode node = items.At(i);
        node.ExpectObject();
        node.ExpectOnly({"tag", "numberOfObjects"});
        GameData::PoolItem item;
        item.tag = Name(node, "tag");
        checkTag(node.Field("tag"), item.tag);
        item.numberOfObjects = Count(node, "numberOfObjects");
        pool.itemsToPool.push_back(std::move(item));
    }
    const engine::DataNode refs = root.Array("enemiesRef");
    for (std::size_t i = 0; i < refs.Size(); ++i) {
        const engine::DataNode node = refs.At(i);
        std::string tag = node.AsString();
        checkTag(node, tag);
        pool.enemiesRef.push_back(std::move(tag));
    }
    return pool;
}

GameData::Run ReadRun(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"paidExtraLifePrice", "maxMusicVolume", "splashSeconds"});
    GameData::Run run;
    run.paidExtraLife.price = Count(root, "paidExtraLifePrice");
    run.maxMusicVolume = Fraction(root, "maxMusicVolume");
    run.splashSeconds = NonNegative(root, "splashSeconds");
    return run;
}

}  // namespace

const GameData::Effect* GameData::FindEffect(const std::string& tag) const {
    for (const Effect& e : effects) {
        if (e.tag == tag) {
            return &e;
        }
    }
    return nullptr;
}

GameDataLoadResult GameData::Load(const DataFileReader& read) {
    GameDataLoadResult result;
    try {
        GameData data;
        data.player = ReadPlayer(ReadFile(read, kPlayerFile).Root());
        data.effects = ReadEffects(ReadFile(read, kEffectsFile).Root());
        data.abilities = std::make_shared<const AbilitiesData>(LoadAbilitiesData(read));
        data.gunEnemies = std::make_shared<const GunEnemiesData>(LoadGunEnemiesData(read));
        data.hazards = std::make_shared<const HazardsData>(LoadHazardsData(read));
        Talbrook::Admob::AdmobDataLoadResult admob =
            Talbrook::Admob::AdmobData::Load(read, RewardedVideoController::PurposeNames());
        if (!admob.data) {
            result.error = admob.error;
            return result;
        }
        data.admob = std::make_shared<const Talbrook::Admob::AdmobData>(std::move(*admob.data));
        // Every pool tag must name a template the run can make.
        data.pool = ReadPool(ReadFile(read, kPoolFile).Root(), PrefabLibrary::FromData(data));
        data.run = ReadRun(ReadFile(read, kRunFile).Root());
        WaveDataLoadResult waves = WaveData::Load(read);
        if (!waves.data) {
            result.error = waves.error;
            return result;
        }
        data.waves = std::move(*waves.data);
        result.data = std::move(data);
    } catch (const engine::DataError& e) {
        result.error = e.what();
    }
    return result;
}

const std::vector<std::string>& GameData::FileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all{std::string(kPlayerFile), std::string(kEffectsFile),
                                     std::string(kPoolFile), std::string(kRunFile)};
        const auto append = [&all](const std::vector<std::string>& more) {
            all.insert(all.end(), more.begin(), more.end());
        };
        append(WaveData::FileNames());
        all.push_back(AbilitiesData::FileName());
        append(GunEnemiesData::FileNames());
        append(HazardsDataFileNames());
        all.emplace_back(Talbrook::Admob::AdmobData::kFileName);
        return all;
    }();
    return names;
}

}  // namespace dashfall
