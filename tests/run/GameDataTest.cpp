#include "run/GameData.h"

#include "platform/data/Json.h"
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
    ASSERT_FALSE(d.pool.itemsToPool.empty());
    for (const GameData::PoolItem& item : d.pool.itemsToPool) {
        EXPECT_NE(d.FindEffect(item.tag), nullptr) << item.tag;
    }
    // Every effect the run's code asks the pool for is stocked.
    for (const char* tag : {"Explosion", "Slash", "SlashBlue", "HitParticle", "ShotParticle",
                            "Spark", "CyberExplosion", "Flame"}) {
        bool stocked = false;
        for (const GameData::PoolItem& item : d.pool.itemsToPool) {
            stocked = stocked || (item.tag == tag && item.numberOfObjects > 0);
        }
        EXPECT_TRUE(stocked) << tag;
    }
    ASSERT_NE(d.FindEffect("CyberExplosion"), nullptr);
    EXPECT_TRUE(d.FindEffect("CyberExplosion")->damageRadius.has_value());
    EXPECT_GT(d.run.paidExtraLife.price, 0);
}

TEST(GameDataTest, ABadFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        const char* field;                       // what the message must name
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        DataFolder folder;
        folder.Set(c.file, c.path, c.value);
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        EXPECT_NE(loaded.error.find(std::string("data/") + c.file), std::string::npos)
            << loaded.error;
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
