/*
 * Checks the loading of the game's data folder: the shipped files must load and agree with each
 * other, and an edited, missing or malformed file must be refused with an error that names the
 * file and the field. Most tests build a fresh folder, change it through Set, SetText or Remove,
 * pass its Reader to GameData::Load and search the error text for substrings. A result carries
 * data on success, otherwise the error message. Many edits address array elements by index, so
 * reordering entries in the JSON files breaks these tests even when the game still works.
 */
#include "run/GameData.h"

#include "enemies/GunEnemiesData.h"
#include "enemies/HazardsData.h"
#include "platform/data/Json.h"
#include "run/AbilitiesData.h"
#include "run/prefabs/PrefabLibrary.h"
#include "tests/run/GameScenesFixture.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

/// The data files of the source tree, with edits.
class DataFolder : public testsupport::EditedDataFiles {
public:
    // The base gets the list that GameData itself publishes, so a file that Load reads but the
    // list lacks makes even the unedited folder fail to load.
    DataFolder() : EditedDataFiles(GameData::FileNames()) {}
};

engine::JsonValue Str(const char* s) {
    return engine::JsonValue::MakeString(s);
}
engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}
// Whole numbers and reals are made as separate kinds of JSON value. The cases use Int for counts
// and Num for reals, and a real in a count's place is itself a case: Num(2.5) for
// hitsToSpecialMove must be refused.
engine::JsonValue Int(std::int64_t i) {
    return engine::JsonValue::MakeInteger(i);
}

// Runs on the unedited files. The tuning values are only checked for being above zero, so retuning
// passes, while a tag that one file uses and no other part of the data backs fails here.
TEST(GameDataTest, TheDataFolderLoadsWithItsValues) {
    const GameDataLoadResult loaded = GameData::Load(ReadDataFile);
    // Stops the test on a failed load, because the next line dereferences the result.
    ASSERT_TRUE(loaded.data) << loaded.error;
    const GameData& d = *loaded.data;
    EXPECT_GT(d.player.dashRange, 0.0f);
    EXPECT_GT(d.player.dashSpeed, 0.0f);
    EXPECT_TRUE(d.player.loadSavedValues);
    EXPECT_EQ(d.player.body.sprite, "player");
    EXPECT_GT(d.run.paidExtraLife.price, 0);
    ASSERT_NE(d.abilities, nullptr);
    ASSERT_NE(d.gunEnemies, nullptr);
    ASSERT_NE(d.hazards, nullptr);
    EXPECT_GT(d.abilities->cyberExplosion.radius, 0.0f);

    // The pool can make every tag it lists, whichever part of the data templates it.
    const PrefabLibrary library = PrefabLibrary::FromData(d);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(d.pool.itemsToPool.empty());
    for (const GameData::PoolItem& item : d.pool.itemsToPool) {
        EXPECT_NE(library.Find(item.tag), nullptr) << item.tag;
    }
    for (const std::string& tag : d.pool.enemiesRef) {
        EXPECT_NE(library.Find(tag), nullptr) << tag;
    }

    // Every tag the run's code asks the pool for is stocked: effects, abilities,
    // projectiles and every enemy kind a wave can spawn.
    std::vector<std::string> wanted = {
        "Explosion",    "BossDeath",    "Slash",         "SlashBlue",       "HitParticle",
        "ShotParticle", "Flame",        "Spark",         "CyberExplosion",  "Bullet",
        "BannerBullet", "OracleBullet", "HomingMissile", "OracleExplosion", "aerolito"};
    // A kind that several waves share is added several times. That only repeats its check, so
    // duplicates are not filtered.
    for (const Wave& wave : d.waves.waves) {
        for (const Enemy& kind : wave.possibleEnemies) {
            wanted.emplace_back(kind.Tag());
        }
    }
    for (const std::string& tag : wanted) {
        // One entry with the tag and a count above zero is enough. An entry with zero objects does
        // not count as stock, and a later entry for the same tag can still satisfy the check.
        bool stocked = false;
        for (const GameData::PoolItem& item : d.pool.itemsToPool) {
            stocked = stocked || (item.tag == tag && item.numberOfObjects > 0);
        }
        EXPECT_TRUE(stocked) << tag;
    }

    // The abilities' templates replaced the effect list's placeholders.
    for (const char* tag : {"Spark", "CyberExplosion", "Slash", "SlashBlue"}) {
        // These four tags are also in the wanted list above, so they must be stocked even though
        // the effect list no longer holds them.
        EXPECT_EQ(d.FindEffect(tag), nullptr) << tag;
    }
}

TEST(GameDataTest, ItsFileListHoldsEveryFileLoadReads) {
    // A reader that refuses any file outside the list: the whole folder still loads.
    DataFolder folder;
    const GameDataLoadResult loaded = GameData::Load(folder.Reader());
    EXPECT_TRUE(loaded.data) << loaded.error;
    // And every listed file is read: taking any one away refuses the load, naming it.
    for (const std::string& name : GameData::FileNames()) {
        SCOPED_TRACE(name);
        // A new folder for each name keeps exactly one file missing at a time, so the error can
        // only be about that file.
        DataFolder without;
        without.Remove(name);
        const GameDataLoadResult refused = GameData::Load(without.Reader());
        EXPECT_FALSE(refused.data);
        // Names may include a subfolder: for enemies/mega_sonic.json the error has to contain
        // "data/enemies/mega_sonic.json: file not found".
        EXPECT_NE(refused.error.find("data/" + name + ": file not found"), std::string::npos)
            << refused.error;
    }
}

// Each case changes one spot in folder data that otherwise loads, so the refusal can only come
// from that change. The error must give the field by its full path, with array indices, such as
// "itemsToPool[1].numberOfObjects".
TEST(GameDataTest, ABadFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        const char* field;                       // what the message must name
        const char* refused = nullptr;           // the file named, when not the edited one
    };
    // The rows cover a removed field, a wrong type, a value out of range, a misspelled name and a
    // repeated tag. "dashRnage" shows that an unknown name is refused instead of ignored. Setting
    // effects[1].tag to "Explosion" repeats the tag of effects[0]. "zealot" differs from the
    // accepted "Zealot" only in case.
    const std::vector<Case> cases = {
        {"player.json", "dashRange", std::nullopt, "dashRange"},
        {"player.json", "dashRange", Str("far"), "dashRange"},
        {"player.json", "dashSpeed", Num(0.0), "dashSpeed"},
        {"player.json", "loadSavedValues", Int(1), "loadSavedValues"},
        {"player.json", "hitsToSpecialMove", Num(2.5), "hitsToSpecialMove"},
        {"player.json", "sparkChanceToSpawn", Num(1.5), "sparkChanceToSpawn"},
        {"player.json", "body.sprite", std::nullopt, "body.sprite"},
        {"player.json", "shield.color", Str("blue"), "shield.color"},
        {"player.json", "blades.color[1]", Num(2.0), "blades.color[1]"},
        {"player.json", "dashRnage", Num(3.0), "dashRnage"},
        {"effects.json", "effects[0].lifetime", std::nullopt, "effects[0].lifetime"},
        {"effects.json", "effects[1].tag", Str("Explosion"), "effects[1].tag"},
        {"effects.json", "effects[2].damageRadius", Str("wide"), "effects[2].damageRadius"},
        {"pool.json", "itemsToPool[1].numberOfObjects", std::nullopt,
         "itemsToPool[1].numberOfObjects"},
        {"pool.json", "itemsToPool[1].numberOfObjects", Int(-1), "itemsToPool[1].numberOfObjects"},
        {"pool.json", "itemsToPool[0].tag", Str("NoSuchThing"), "itemsToPool[0].tag"},
        {"pool.json", "enemiesRef[0]", Int(4), "enemiesRef[0]"},
        {"pool.json", "itemsToPool", Str("all"), "itemsToPool"},
        {"run.json", "paidExtraLifePrice", Str("cheap"), "paidExtraLifePrice"},
        {"run.json", "maxMusicVolume", Num(1.5), "maxMusicVolume"},
        {"run.json", "splashSeconds", std::nullopt, "splashSeconds"},
        // Pool tags are checked against every template, not only the effect list: without
        // its effect "Explosion" has none, and an enemy kind's tag must match exactly.
        {"effects.json", "effects[0]", std::nullopt, "itemsToPool[0].tag", "pool.json"},
        {"pool.json", "itemsToPool[0].tag", Str("zealot"), "itemsToPool[0].tag"},
        {"pool.json", "enemiesRef[0]", Str("Sparks"), "enemiesRef[0]"},
        {"abilities.json", "spark.reach", Num(0.0), "spark.reach"},
        {"abilities.json", "cyberExplosion.radius", std::nullopt, "cyberExplosion.radius"},
        {"enemies/hunter.json", "asset.fireRate", Num(0.0), "asset.fireRate"},
        {"enemies/projectiles.json", "Bullet.speed", Str("fast"), "Bullet.speed"},
        {"enemies/bomb_bat.json", "life", std::nullopt, "life"},
        {"enemies/zealot.json", "template.colliderRadius", Num(-1.0), "template.colliderRadius"},
        {"waves.json", "timeToStartGame", Str("soon"), "timeToStartGame"},
        {"bosses/kracko.json", "asset.fireLoops", Int(100000), "asset.fireLoops"},
        {"bosses/kracko.json", "asset.moveCoolDown_2", Num(-1.0), "asset.moveCoolDown_2"},
        {"bosses/kracko.json", "template.boxWidth", Num(500.0), "template.boxWidth"},
        {"bosses/kracko_tentacle.json", "fireRate", std::nullopt, "fireRate"},
        {"bosses/oracle.json", "asset.laserBeamAttackDuration", Num(1e6),
         "asset.laserBeamAttackDuration"},
        {"bosses/oracle.json", "template.laserLenght", Num(3.0), "template.laserLenght"},
        {"bosses/twin_eagle.json", "asset.barrierLife", Num(0.0), "asset.barrierLife"},
        {"bosses/twin_eagle.json", "template.gunAngles", Str("both"), "template.gunAngles"},
        {"bosses/twin_eagle.json", "drone.colliderRadius", std::nullopt, "drone.colliderRadius"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        DataFolder folder;
        folder.Set(c.file, c.path, c.value);
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        // The file at fault is not always the edited one. Removing effects[0] from effects.json
        // leaves the tag in pool.json without a template, so the error has to name pool.json,
        // where the tag stands.
        const std::string refused = c.refused ? c.refused : c.file;
        EXPECT_NE(loaded.error.find("data/" + refused + ":"), std::string::npos) << loaded.error;
        // The quotes around the name make the match exact at both ends: "life" in quotes is not
        // found inside a quoted "lifetime".
        EXPECT_NE(loaded.error.find(std::string("\"") + c.field + "\""), std::string::npos)
            << loaded.error;
    }
}

// Counts, sizes and durations past any sane tuning are refused at load: 100,000 pooled
// objects made a run crawl, 2^31 of them ran the machine out of memory.
TEST(GameDataTest, ValuesBeyondTheirCeilingAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        engine::JsonValue value;
        const char* field;
        const char* problem;
    };
    // The problem text is matched as a substring. A row with a number, such as "at most 4096",
    // pins the ceiling itself, so changing that limit means changing the row; a row with a bare
    // "at most" only asks that some ceiling is reported.
    const std::vector<Case> cases = {
        {"pool.json", "itemsToPool[0].numberOfObjects", Int(100000),
         "itemsToPool[0].numberOfObjects", "at most 4096"},
        {"pool.json", "itemsToPool[0].numberOfObjects", Int(2147483647),
         "itemsToPool[0].numberOfObjects", "at most 4096"},
        {"pool.json", "itemsToPool[3].numberOfObjects", Int(4096), "itemsToPool[4].numberOfObjects",
         "more than 16384 objects in all"},
        {"player.json", "hitsToSpecialMove", Int(2000000000), "hitsToSpecialMove", "at most"},
        {"player.json", "dashSpeed", Num(1e30), "dashSpeed", "at most 1000000"},
        {"player.json", "invulnerabilityTime", Num(86400.0), "invulnerabilityTime",
         "seconds of at most 3600"},
        {"enemies/hunter.json", "asset.fireRate", Num(1e9), "asset.fireRate", "at most"},
        {"enemies/bomb_bat.json", "value", Int(2000000000), "value", "at most 1000000"},
        {"waves.json", "waves[0].pauseBetweenWaves", Num(1e7), "waves[0].pauseBetweenWaves",
         "at most"},
        {"waves.json", "waves[0].maxEnemiesOnScreen[0]", Int(100000),
         "waves[0].maxEnemiesOnScreen[0]", "at most 4096"},
        {"waves.json", "waves[0].spawnRate[0]", Num(1e9), "waves[0].spawnRate[0]", "at most"},
        {"checkpoints.json", "spots[1].price", Int(2000000000), "spots[1].price", "at most"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        DataFolder folder;
        folder.Set(c.file, c.path, c.value);
        // Only the row about the total contains "in all", and it needs more than its own edit. The
        // row fills entry 3, this line fills entry 4 and the loop fills entries 0 to 2, each with
        // the 4096 allowed for one entry. The first four add up to 16384, exactly the total
        // allowed; the fifth makes 20480, so the error names itemsToPool[4] although the row
        // edited itemsToPool[3].
        if (std::string(c.problem).find("in all") != std::string::npos) {
            folder.Set(c.file, "itemsToPool[4].numberOfObjects", Int(4096));
            for (int i = 0; i < 3; ++i) {
                folder.Set(c.file, "itemsToPool[" + std::to_string(i) + "].numberOfObjects",
                           Int(4096));
            }
        }
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        // File and field are matched as one string here, so a message that names the right field
        // under another file fails.
        EXPECT_NE(loaded.error.find(std::string("data/") + c.file + ": field \"" + c.field + "\""),
                  std::string::npos)
            << loaded.error;
        EXPECT_NE(loaded.error.find(c.problem), std::string::npos) << loaded.error;
    }
    // An array past its ceiling is refused before any of it is read.
    DataFolder folder;
    engine::JsonValue many = engine::JsonValue::MakeArray();
    for (int i = 0; i < 5000; ++i) {
        // "Zealot" is a valid reference, so no single element can be the cause of the refusal,
        // only their number.
        many.Push(Str("Zealot"));
    }
    folder.Set("pool.json", "enemiesRef", many);
    const GameDataLoadResult loaded = GameData::Load(folder.Reader());
    EXPECT_NE(loaded.error.find("data/pool.json: field \"enemiesRef\": has 5000 elements"),
              std::string::npos)
        << loaded.error;
}

// A wave drawing a kind the pool cannot make played on with no enemies and no word.
TEST(GameDataTest, AWaveDrawingAKindThePoolCannotMakeIsRefusedNamingTheWave) {
    struct Case {
        const char* what;
        std::function<void(DataFolder&)> edit;
    };
    // Both cases leave the first enemy of waves[2] with neither stock nor template, so the same
    // field and the same wave are expected from each. Both conditions are needed: with either
    // stock or a template left, the pool could still supply the kind.
    const std::vector<Case> cases = {
        {"a kind missing from the pool",
         [](DataFolder& f) {
             // The wave's kind is replaced by one whose stock and template the next edits remove.
             // The stock of the other kinds stays, so the earlier waves pass and this wave is the
             // first to fail.
             f.Set("waves.json", "waves[2].possibleEnemies[0].enemy", Str("Drone"));
             // The drones' stock (the last item) and growth template taken away.
             f.Set("pool.json", "itemsToPool[25]", std::nullopt);
             engine::JsonValue refs = engine::JsonValue::MakeArray();
             refs.Push(Str("Zealot"));
             f.Set("pool.json", "enemiesRef", refs);
         }},
        {"a kind stocked with no objects and no template",
         [](DataFolder& f) {
             // Zero objects alone would be accepted, as the end of this test shows, so the
             // template list is cut down to "Zealot" as well.
             f.Set("pool.json", "itemsToPool[10].numberOfObjects", Int(0));
             engine::JsonValue refs = engine::JsonValue::MakeArray();
             refs.Push(Str("Zealot"));
             f.Set("pool.json", "enemiesRef", refs);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        // The edits are functions because a case changes two files at once, which a single path
        // and value could not express.
        c.edit(folder);
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        ASSERT_FALSE(loaded.data);
        EXPECT_NE(loaded.error.find("data/waves.json: field \"waves[2].possibleEnemies[0].enemy\""),
                  std::string::npos)
            << loaded.error;
        // The field path counts waves from zero and the message counts them from one, so waves[2]
        // is wave 3, and waves[19] further down is wave 20.
        EXPECT_NE(loaded.error.find("wave 3 (\"Hunter drill\")"), std::string::npos)
            << loaded.error;
        EXPECT_NE(loaded.error.find("data/pool.json cannot make"), std::string::npos)
            << loaded.error;
    }
    // A boss wave whose boss the pool does not stock is refused the same way.
    {
        DataFolder bossless;
        // Only the stock is taken away and enemiesRef stays as it is in the file. The index has to
        // keep pointing at the entry for "Oracle".
        bossless.Set("pool.json", "itemsToPool[23].numberOfObjects", Int(0));  // Oracle
        const GameDataLoadResult loaded = GameData::Load(bossless.Reader());
        ASSERT_FALSE(loaded.data);
        EXPECT_NE(loaded.error.find("data/waves.json: field \"waves[19].bosses\": wave 20 "
                                    "(\"Oracle\") brings \"Oracle\""),
                  std::string::npos)
            << loaded.error;
    }
    // A kind the pool only templates (and grows on demand) is fine.
    DataFolder folder;
    // The same stock edit as in the second case above, but with enemiesRef left whole. The
    // difference between refusal and success is therefore the template list alone.
    folder.Set("pool.json", "itemsToPool[10].numberOfObjects", Int(0));
    EXPECT_TRUE(GameData::Load(folder.Reader()).data);
}

TEST(GameDataTest, AMissingOrBrokenFileIsRefusedNamingTheFile) {
    struct Case {
        const char* file;
        std::optional<std::string> text;  // none: the file is absent
        const char* expected;
    };
    // Text that breaks the JSON syntax must be reported with a position after the file name, hence
    // the ":1:" for these one-line texts. "[]" is well-formed JSON of the wrong shape, so only the
    // file name is required there.
    const std::vector<Case> cases = {
        {"run.json", std::nullopt, "data/run.json: file not found"},
        {"pool.json", std::string("{\"itemsToPool\": [}"), "data/pool.json:1:"},
        {"player.json", std::string("[]"), "data/player.json"},
        {"abilities.json", std::nullopt, "data/abilities.json: file not found"},
        {"abilities.json", std::string("{\"spark\": "), "data/abilities.json:1:"},
        {"enemies/mega_sonic.json", std::nullopt, "data/enemies/mega_sonic.json: file not found"},
        {"enemies/warning.json", std::string("[]"), "data/enemies/warning.json"},
        {"checkpoints.json", std::nullopt, "data/checkpoints.json: file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DataFolder folder;
        // Tests whether a text is present, not whether it is empty: only a case with no text at
        // all removes the file.
        if (c.text) {
            folder.SetText(c.file, *c.text);
        } else {
            folder.Remove(c.file);
        }
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
}

}  // namespace
}  // namespace dashfall::testing
