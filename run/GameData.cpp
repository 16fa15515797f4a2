/*
 * Turns the data folder into one GameData or a single error message. Load fills a local object in
 * a fixed order and hands it over only at the end, so a refusal never leaves partly read data in
 * the result. The pool comes after the effects and the shared records because its tags are checked
 * against a PrefabLibrary built from the data filled so far, and the waves are then checked
 * against that pool. The readers here report a problem by throwing DataError, which Load turns
 * into the message, while the admob, more-games and wave loaders return theirs in their own
 * results.
 */
#include "run/GameData.h"

#include "bosses/BossesData.h"
#include "enemies/GunEnemiesData.h"
#include "enemies/HazardsData.h"
#include "menu/UpgradesData.h"
#include "run/AbilitiesData.h"
#include "run/Bosses.h"
#include "run/DataReading.h"
#include "run/Enemies.h"
#include "run/prefabs/PrefabLibrary.h"
#include "screens/RewardedVideoController.h"
#include "toolkit/AdmobData.h"
#include "toolkit/MoreGames/MoreGamesData.h"

#include "platform/data/DataError.h"

#include <algorithm>
#include <string_view>

namespace dashfall {
namespace {

constexpr std::string_view kPlayerFile = "player.json";
constexpr std::string_view kEffectsFile = "effects.json";
constexpr std::string_view kPoolFile = "pool.json";
constexpr std::string_view kRunFile = "run.json";

// Every pooled object is made when the run scene loads and looked at each frame; past
// these a run crawls and memory runs out long before any wave could use them.
constexpr int kMostPooledPerTag = 4096;
// Four tags at the per-tag limit of 4096 reach this total exactly.
constexpr std::int64_t kMostPooled = 16384;

// A new field needs a name in the ExpectOnly list as well as a read below, because the list holds
// the names the object may contain. The accessor chosen for each field sets its limits, such as
// positive or a fraction.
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
    p.life = root.PositiveFloat("life");
    p.dashCoolDown = root.Seconds("dashCoolDown");
    p.walkSpeed = root.PositiveFloat("walkSpeed");
    p.dashSpeed = root.PositiveFloat("dashSpeed");
    p.dashRange = root.PositiveFloat("dashRange");
    p.hitsToSpecialMove = root.Count("hitsToSpecialMove");
    p.invulnerabilityTime = root.Seconds("invulnerabilityTime");
    p.baseDamage = root.NonNegativeFloat("baseDamage");
    p.walkDamage = root.NonNegativeFloat("walkDamage");
    p.maxBonusCapacity = root.NonNegativeFloat("maxBonusCapacity");
    p.timeToActivate = root.Seconds("timeToActivate");
    p.comboDuration = root.Seconds("comboDuration");
    p.timeTiDisableCharge = root.Seconds("timeTiDisableCharge");
    p.sparkChanceToSpawn = root.FractionFloat("sparkChanceToSpawn");
    p.loadSavedValues = root.Bool("loadSavedValues");
    p.colliderRadius = root.PositiveFloat("colliderRadius");
    p.body = ReadLook(root.Object("body"));
    p.blades = ReadLook(root.Object("blades"));
    p.shield = ReadLook(root.Object("shield"));
    p.chargeOrb = ReadLook(root.Object("chargeOrb"));
    p.chargeReady = ReadLook(root.Object("chargeReady"));
    p.reviveBlast = ReadLook(root.Object("reviveBlast"));
    p.reviveBlastSeconds = root.PositiveSeconds("reviveBlastSeconds");
    p.trailTime = root.PositiveSeconds("trailTime");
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
        e.tag = node.NonEmptyString("tag");
        // FindEffect returns the first match, so a second effect with the same tag could never be
        // reached; it is refused instead. Only earlier entries are searched, so the error points
        // at the later one.
        for (const GameData::Effect& earlier : effects) {
            if (earlier.tag == e.tag) {
                node.Field("tag").Fail("\"" + e.tag + "\" is listed twice");
            }
        }
        // An effect keeps its look fields beside its tag, not in a nested object as the player's
        // looks are, so they are read from the node itself.
        e.look = ReadLookFields(node);
        e.lifetime = node.PositiveSeconds("lifetime");
        // Optional: without the field damageRadius stays empty, which marks an effect that hurts
        // nothing.
        if (node.Has("damageRadius")) {
            e.damageRadius = node.PositiveFloat("damageRadius");
        }
        effects.push_back(std::move(e));
    }
    return effects;
}

// Tags in both lists must be found in known, so the templates have to be loaded before this runs.
// A repeated tag is not refused; each of its stock lines adds to the total.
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
    std::int64_t total = 0;
    for (std::size_t i = 0; i < items.Size(); ++i) {
        const engine::DataNode node = items.At(i);
        node.ExpectObject();
        node.ExpectOnly({"tag", "numberOfObjects"});
        GameData::PoolItem item;
        item.tag = node.NonEmptyString("tag");
        checkTag(node.Field("tag"), item.tag);
        item.numberOfObjects = node.IntIn("numberOfObjects", 0, kMostPooledPerTag);
        // The sum is tested after each line, so it passes the limit by at most one line's 4096.
        // Four lines of 4096 give 16384 and pass; a fifth line of 1 gives 16385 and is refused
        // there.
        total += item.numberOfObjects;
        if (total > kMostPooled) {
            node.Field("numberOfObjects")
                .Fail("the pool would hold more than " + std::to_string(kMostPooled) +
                      " objects in all");
        }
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

// True when the tag has a stocked object or is in enemiesRef, which lets the pool make more on
// demand. A stock line of 0 does not end the search, since another line or enemiesRef may still
// supply the tag.
bool PoolCanMake(const GameData::Pool& pool, std::string_view tag) {
    for (const GameData::PoolItem& item : pool.itemsToPool) {
        if (item.tag == tag && item.numberOfObjects > 0) {
            return true;
        }
    }
    return std::find(pool.enemiesRef.begin(), pool.enemiesRef.end(), tag) != pool.enemiesRef.end();
}

// A wave drawing a kind the pool cannot make would play with no enemies and no word.
void CheckWavesCanBeMade(const WaveData& waves, const GameData::Pool& pool) {
    // Bosses are checked once the pool stocks any of them.
    const bool poolHasBosses = PoolCanMake(pool, BossTag(Bosses::Kracko)) ||
                               PoolCanMake(pool, BossTag(Bosses::TwinEagle)) ||
                               PoolCanMake(pool, BossTag(Bosses::Oracle));
    // Throws, so the first missing tag ends the whole check. The error goes under the first name
    // in WaveData::FileNames(), so that entry has to stay the file holding the waves.
    const auto refuse = [](const std::string& field, const std::string& which, const char* verb,
                           std::string_view tag) {
        std::string problem = which;
        problem += ' ';
        problem += verb;
        problem += " \"";
        problem += tag;
        problem += "\", which data/pool.json cannot make";
        throw engine::DataError("data/" + WaveData::FileNames()[0], field, problem);
    };
    for (std::size_t w = 0; w < waves.waves.size(); ++w) {
        const Wave& wave = waves.waves[w];
        // The text counts waves from 1 and the field path from 0: w = 2 gives "wave 3" in the
        // message and "waves[2]" in the path.
        const std::string which = "wave " + std::to_string(w + 1) + " (\"" + wave.name + "\")";
        const std::string field = "waves[" + std::to_string(w) + "]";
        for (std::size_t k = 0; k < wave.possibleEnemies.size(); ++k) {
            const std::string_view tag = EnemyTag(wave.possibleEnemies[k].enemy);
            if (!PoolCanMake(pool, tag)) {
                refuse(field + ".possibleEnemies[" + std::to_string(k) + "].enemy", which, "draws",
                       tag);
            }
        }
        // The bosses value matters only in a boss wave. Once the pool can make one boss, each boss
        // wave needs its own boss to be there too.
        if (wave.bossWave && poolHasBosses && !PoolCanMake(pool, BossTag(wave.bosses))) {
            refuse(field + ".bosses", which, "brings", BossTag(wave.bosses));
        }
    }
}

GameData::Run ReadRun(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"paidExtraLifePrice", "maxMusicVolume", "splashSeconds"});
    GameData::Run run;
    run.paidExtraLife.price = root.Count("paidExtraLifePrice");
    run.maxMusicVolume = root.FractionFloat("maxMusicVolume");
    run.splashSeconds = root.Seconds("splashSeconds");
    return run;
}

}  // namespace

// The pointer refers into effects, so it lasts only until that vector is changed or destroyed.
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
        data.player = ReadPlayer(ReadDataFile(read, kPlayerFile).Root());
        data.effects = ReadEffects(ReadDataFile(read, kEffectsFile).Root());
        data.abilities = std::make_shared<const AbilitiesData>(LoadAbilitiesData(read));
        data.gunEnemies = std::make_shared<const GunEnemiesData>(LoadGunEnemiesData(read));
        data.hazards = std::make_shared<const HazardsData>(LoadHazardsData(read));
        data.upgrades = std::make_shared<const UpgradesData>(LoadUpgradesData(read));
        data.bosses = std::make_shared<const BossesData>(LoadBossesData(read));
        Talbrook::Admob::AdmobDataLoadResult admob =
            Talbrook::Admob::AdmobData::Load(read, RewardedVideoController::PurposeNames());
        // This loader puts a refusal in its result instead of throwing, so it needs an early
        // return before the optional is dereferenced below.
        if (!admob.data) {
            result.error = admob.error;
            return result;
        }
        data.admob = std::make_shared<const Talbrook::Admob::AdmobData>(std::move(*admob.data));
        Talbrook::MoreGames::MoreGamesDataLoadResult moreGames =
            Talbrook::MoreGames::MoreGamesData::Load(read);
        if (!moreGames.data) {
            result.error = moreGames.error;
            return result;
        }
        data.moreGames =
            std::make_shared<const Talbrook::MoreGames::MoreGamesData>(std::move(*moreGames.data));
        // Every pool tag must name a template the run can make.
        data.pool = ReadPool(ReadDataFile(read, kPoolFile).Root(), PrefabLibrary::FromData(data));
        data.run = ReadRun(ReadDataFile(read, kRunFile).Root());
        WaveDataLoadResult waves = WaveData::Load(read);
        if (!waves.data) {
            result.error = waves.error;
            return result;
        }
        data.waves = std::move(*waves.data);
        // Needs both data.waves and data.pool filled. It throws on a mismatch, so result.data is
        // still empty when the catch runs.
        CheckWavesCanBeMade(data.waves, data.pool);
        result.data = std::move(data);
    } catch (const engine::DataError& e) {
        // Only DataError becomes a message; another exception, such as std::bad_alloc, passes on
        // to the caller.
        result.error = e.what();
    }
    return result;
}

const std::vector<std::string>& GameData::FileNames() {
    // Built once, at the first call. Load does not use this list, so a file added there has to be
    // appended here too.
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
        append(UpgradesData::FileNames());
        append(BossesData::FileNames());
        all.emplace_back(Talbrook::Admob::AdmobData::kFileName);
        all.emplace_back(Talbrook::MoreGames::MoreGamesData::kFileName);
        return all;
    }();
    return names;
}

}  // namespace dashfall
