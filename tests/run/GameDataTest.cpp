#include "run/GameData.h"

#include "enemies/GunEnemiesData.h"
#include "enemies/HazardsData.h"
#include "platform/data/Json.h"
#include "run/AbilitiesData.h"
#include "run/prefabs/PrefabLibrary.h"
#include "tests/run/GameScenesFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

// One step of a field path: a key of an object or an index of an array.
struct Step {
    std::string key;
    int index = -1;
};

std::vector<Step> ParsePath(const std::string& path) {
    std::vector<Step> steps;
    std::string key;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '.') {
            if (!key.empty()) {
                steps.push_back({key, -1});
            }
            key.clear();
        } else if (c == '[') {
            if (!key.empty()) {
                steps.push_back({key, -1});
            }
            key.clear();
            const std::size_t close = path.find(']', i);
            steps.push_back({{}, std::stoi(path.substr(i + 1, close - i - 1))});
            i = close;
        } else {
            key += c;
        }
    }
    if (!key.empty()) {
        steps.push_back({key, -1});
    }
    return steps;
}

// A copy of v with the value at the path replaced, or removed when replacement is empty.
engine::JsonValue Edited(const engine::JsonValue& v, const std::vector<Step>& steps, std::size_t at,
                         const std::optional<engine::JsonValue>& replacement) {
    const Step& step = steps[at];
    const bool last = at + 1 == steps.size();
    if (step.index >= 0) {
        engine::JsonValue out = engine::JsonValue::MakeArray();
        for (std::size_t i = 0; i < v.Items().size(); ++i) {
            if (static_cast<int>(i) != step.index) {
                out.Push(v.Items()[i]);
            } else if (!last) {
                out.Push(Edited(v.Items()[i], steps, at + 1, replacement));
            } else if (replacement) {
                out.Push(*replacement);
            }
        }
        return out;
    }
    engine::JsonValue out = engine::JsonValue::MakeObject();
    bool found = false;
    for (const engine::JsonMember& m : v.Members()) {
        if (m.key != step.key) {
            out.Set(m.key, m.value);
        } else {
            found = true;
            if (!last) {
                out.Set(m.key, Edited(m.value, steps, at + 1, replacement));
            } else if (replacement) {
                out.Set(m.key, *replacement);
            }
        }
    }
    if (!found && last && replacement) {
        out.Set(step.key, *replacement);
    }
    return out;
}

/// The data files of the source tree, with edits.
class DataFolder {
public:
    DataFolder() {
        for (const std::string& name : GameData::FileNames()) {
            m_Files[name] = ReadDataFile(name);
        }
    }
    void Set(const std::string& file, const std::string& path,
             std::optional<engine::JsonValue> value) {
        const engine::JsonValue tree = engine::Json::Parse(*m_Files.at(file), file);
        m_Files[file] = engine::JsonWriter::Write(Edited(tree, ParsePath(path), 0, value));
    }
    void Remove(const std::string& file) { m_Files[file].reset(); }
    void SetText(const std::string& file, std::string text) { m_Files[file] = std::move(text); }

    DataFileReader Reader() const {
        return [this](const std::string& relativePath) -> std::optional<std::string> {
            auto it = m_Files.find(relativePath);
            return it == m_Files.end() ? std::nullopt : it->second;
        };
    }

private:
    std::map<std::string, std::optional<std::string>> m_Files;
};

engine::JsonValue Str(const char* s) {
    return engine::JsonValue::MakeString(s);
}
engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}
engine::JsonValue Int(std::int64_t i) {
    return engine::JsonValue::MakeInteger(i);
}

TEST(GameDataTest, TheDataFolderLoadsWithItsValues) {
    const GameDataLoadResult loaded = GameData::Load(ReadDataFile);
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
    for (const Wave& wave : d.waves.waves) {
        for (const Enemy& kind : wave.possibleEnemies) {
            wanted.emplace_back(kind.Tag());
        }
    }
    for (const std::string& tag : wanted) {
        bool stocked = false;
        for (const GameData::PoolItem& item : d.pool.itemsToPool) {
            stocked = stocked || (item.tag == tag && item.numberOfObjects > 0);
        }
        EXPECT_TRUE(stocked) << tag;
    }

    // The abilities' templates replaced the effect list's placeholders.
    for (const char* tag : {"Spark", "CyberExplosion", "Slash", "SlashBlue"}) {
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
        DataFolder without;
        without.Remove(name);
        const GameDataLoadResult refused = GameData::Load(without.Reader());
        EXPECT_FALSE(refused.data);
        EXPECT_NE(refused.error.find("data/" + name + ": file not found"), std::string::npos)
            << refused.error;
    }
}

TEST(GameDataTest, ABadFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        const char* field;                       // what the message must name
        const char* refused = nullptr;           // the file named, when not the edited one
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        DataFolder folder;
        folder.Set(c.file, c.path, c.value);
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        const std::string refused = c.refused ? c.refused : c.file;
        EXPECT_NE(loaded.error.find("data/" + refused + ":"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(std::string("\"") + c.field + "\""), std::string::npos)
            << loaded.error;
    }
}

TEST(GameDataTest, AMissingOrBrokenFileIsRefusedNamingTheFile) {
    struct Case {
        const char* file;
        std::optional<std::string> text;  // none: the file is absent
        const char* expected;
    };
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
