#include "enemies/HazardsData.h"

#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dashfall {
namespace {

std::optional<std::string> ReadSourceFile(const std::string& relativePath) {
    std::ifstream in(std::string(DASHFALL_DATA_DIR) + "/" + relativePath, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A copy of v with the member at the dotted path replaced, or removed without a value.
/// A number in the path is an index into an array.
engine::JsonValue Edited(const engine::JsonValue& v, const std::vector<std::string>& path,
                         std::size_t at, const std::optional<engine::JsonValue>& value) {
    const std::string& step = path[at];
    const bool last = at + 1 == path.size();
    if (v.IsArray()) {
        const std::size_t index = std::stoul(step);
        engine::JsonValue out = engine::JsonValue::MakeArray();
        for (std::size_t i = 0; i < v.Items().size(); ++i) {
            if (i != index) {
                out.Push(v.Items()[i]);
            } else if (!last) {
                out.Push(Edited(v.Items()[i], path, at + 1, value));
            } else if (value) {
                out.Push(*value);
            }
        }
        return out;
    }
    engine::JsonValue out = engine::JsonValue::MakeObject();
    bool found = false;
    for (const engine::JsonMember& m : v.Members()) {
        if (m.key != step) {
            out.Set(m.key, m.value);
            continue;
        }
        found = true;
        if (!last) {
            out.Set(m.key, Edited(m.value, path, at + 1, value));
        } else if (value) {
            out.Set(m.key, *value);
        }
    }
    if (!found && last && value) {
        out.Set(step, *value);
    }
    return out;
}

/// The hazard files of the source tree, with edits.
class HazardFiles {
public:
    HazardFiles() {
        for (const std::string& name : HazardsDataFileNames()) {
            m_Files[name] = ReadSourceFile(name);
        }
    }
    void Set(const std::string& file, const std::string& dotted,
             std::optional<engine::JsonValue> value) {
        std::vector<std::string> path;
        std::stringstream in(dotted);
        for (std::string step; std::getline(in, step, '.');) {
            path.push_back(step);
        }
        const engine::JsonValue tree = engine::Json::Parse(*m_Files.at(file), file);
        m_Files[file] = engine::JsonWriter::Write(Edited(tree, path, 0, value));
    }
    void SetText(const std::string& file, std::optional<std::string> text) {
        m_Files[file] = std::move(text);
    }
    DataFileReader Reader() const {
        return [this](const std::string& relativePath) -> std::optional<std::string> {
            auto it = m_Files.find(relativePath);
            return it == m_Files.end() ? std::nullopt : it->second;
        };
    }

private:
    std::map<std::string, std::optional<std::string>> m_Files;
};

engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}
engine::JsonValue Str(const char* s) {
    return engine::JsonValue::MakeString(s);
}

TEST(HazardsDataTest, TheShippedFilesLoadWithPlayableValues) {
    const HazardsData d = LoadHazardsData(ReadSourceFile);
    EXPECT_GT(d.bombBat.tuning.life, 0.0f);
    EXPECT_GE(d.bombBat.gunAngles.size(), 4u);
    EXPECT_EQ(d.bombBat.look.sprite, "BombBat");
    EXPECT_EQ(d.hyperFire.look.sprite, "HyperFire");
    EXPECT_EQ(d.zealot.look.sprite, "Zealot");
    EXPECT_EQ(d.aerolito.look.sprite, "aerolito");
    // A chaser that gains on the player only while breathing fire.
    EXPECT_GT(d.hyperFire.tuning.inChargeMoveSpeed, d.hyperFire.tuning.moveSpeed);
    EXPECT_GT(d.hyperFire.tuning.warningFeedbackTime, 0.0f) << "the fire always warns";
    EXPECT_GT(d.zealot.tuning.antecipationTime, 0.0f) << "its shot can be seen coming";
    EXPECT_GT(d.drone.fireRate, 0.0f);
    EXPECT_LE(d.aerolito.minStartForce, d.aerolito.maxStartForce);
    EXPECT_LE(d.propsSpawn.minSpawnRange, d.propsSpawn.maxSpawnRange);
    EXPECT_FALSE(d.warning.alarmTimes.empty());
}

TEST(HazardsDataTest, ABadFieldIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        const char* field;                       // what the message must name
    };
    const std::vector<Case> cases = {
        {"enemies/bomb_bat.json", "fireRate", std::nullopt, "fireRate"},
        {"enemies/bomb_bat.json", "fireRate", Str("often"), "fireRate"},
        {"enemies/bomb_bat.json", "antecipationTime", Num(-1.0), "antecipationTime"},
        {"enemies/bomb_bat.json", "life", Num(0.0), "life"},
        {"enemies/bomb_bat.json", "value", Num(2.5), "value"},
        {"enemies/bomb_bat.json", "template.gunAngles.3", std::nullopt, "template.gunAngles"},
        {"enemies/bomb_bat.json", "template.gunAngles.1", Str("left"), "template.gunAngles[1]"},
        {"enemies/bomb_bat.json", "template.look.sprite", std::nullopt, "template.look.sprite"},
        {"enemies/bomb_bat.json", "fireRte", Num(1.0), "fireRte"},
        {"enemies/hyper_fire.json", "inChargeMoveSpeed", std::nullopt, "inChargeMoveSpeed"},
        {"enemies/hyper_fire.json", "rotationSpeed", Str("fast"), "rotationSpeed"},
        {"enemies/hyper_fire.json", "template.fireLength", Num(0.0), "template.fireLength"},
        {"enemies/zealot.json", "antecipationTime", std::nullopt, "antecipationTime"},
        {"enemies/zealot.json", "template.aim.color.0", Num(2.0), "template.aim.color[0]"},
        {"enemies/drone.json", "aimAccuracy", std::nullopt, "aimAccuracy"},
        {"enemies/drone.json", "fireRate", Num(0.0), "fireRate"},
        {"enemies/barrier.json", "destroySeconds", std::nullopt, "destroySeconds"},
        {"enemies/aerolito.json", "maxStartForce", Num(-100.0), "maxStartForce"},
        {"enemies/aerolito.json", "minStartScale", std::nullopt, "minStartScale"},
        {"enemies/props_spawn.json", "maxSpawnRange", Num(0.5), "maxSpawnRange"},
        {"enemies/props_spawn.json", "minSpawnRange", Str("soon"), "minSpawnRange"},
        {"enemies/warning.json", "alarmTimes.0", Num(99.0), "alarmTimes[0]"},
        {"enemies/warning.json", "position", Str("top"), "position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        HazardFiles files;
        files.Set(c.file, c.path, c.value);
        try {
            LoadHazardsData(files.Reader());
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), std::string("data/") + c.file) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + c.field + "\""), std::string::npos)
                << message;
        }
    }
}

TEST(HazardsDataTest, AMissingOrBrokenFileIsRefusedNamingTheFile) {
    struct Case {
        const char* file;
        std::optional<std::string> text;  // none: the file is absent
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"enemies/zealot.json", std::nullopt, "data/enemies/zealot.json: file not found"},
        {"enemies/drone.json", std::string("{\"life\": 2,"), "data/enemies/drone.json:1:"},
        {"enemies/warning.json", std::string("[1, 2]"), "data/enemies/warning.json"},
    };
    for (const Case& c : cases) {
        HazardFiles files;
        files.SetText(c.file, c.text);
        try {
            LoadHazardsData(files.Reader());
            ADD_FAILURE() << c.file << " accepted";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace dashfall
