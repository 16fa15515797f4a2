/*
 * Exercises LoadHazardsData from both sides. The source tree's own files must load and give values
 * that satisfy a few playable relations, while the same files with one edit must be refused with
 * an engine::DataError. Each refusal row builds its own HazardFiles, applies a single change and
 * loads through that object's reader, so an error can only come from that change. The error is
 * then checked for the file and, where a field was edited, for the field it names.
 */
#include "enemies/HazardsData.h"

#include "platform/data/Json.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testsupport::ReadSourceDataFile;

/// The hazard files of the source tree, with edits.
class HazardFiles : public testsupport::EditedDataFiles {
public:
    // The list of files comes from the loader's side, so it is not repeated here.
    HazardFiles() : EditedDataFiles(HazardsDataFileNames()) {}
};

// Takes a double so that a row can put a fraction such as 2.5 into a field that has to be whole.
engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}
engine::JsonValue Str(const char* s) {
    return engine::JsonValue::MakeString(s);
}

TEST(HazardsDataTest, TheShippedFilesLoadWithPlayableValues) {
    const HazardsData d = LoadHazardsData(ReadSourceDataFile);
    EXPECT_GT(d.bombBat.tuning.life, 0.0f);
    // The refusal table below removes entry 3 of this list, which needs at least four entries to
    // be there.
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
    // Equal bounds pass here, which leaves no spread between the lowest and the highest value.
    EXPECT_LE(d.aerolito.minStartForce, d.aerolito.maxStartForce);
    EXPECT_LE(d.propsSpawn.minSpawnRange, d.propsSpawn.maxSpawnRange);
    // The refusal table below edits alarmTimes.0, so the list must have a first entry.
    EXPECT_FALSE(d.warning.alarmTimes.empty());
}

TEST(HazardsDataTest, ABadFieldIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* path;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        const char* field;                       // what the message must name
    };
    // Paths reach into arrays with dots, while the loader reports an element with brackets: the
    // edit at template.gunAngles.1 must come back as template.gunAngles[1]. Removing entry 3
    // shortens the list instead, so there the error names the list as a whole. The fireRte row
    // adds a misspelt key beside the untouched fireRate, which shows that unknown keys are refused
    // too.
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
        // Made anew for each row; a shared object would carry earlier edits along, and the loader
        // might stop at one of those.
        HazardFiles files;
        files.Set(c.file, c.path, c.value);
        try {
            LoadHazardsData(files.Reader());
            // Reached only when the load returns normally. An exception of another type is not
            // caught here and ends the test before the remaining rows run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The error's file name carries the data/ prefix that the table leaves out, so
            // enemies/drone.json is expected as data/enemies/drone.json.
            EXPECT_EQ(e.file(), std::string("data/") + c.file) << e.what();
            EXPECT_EQ(e.field(), c.field) << e.what();
            const std::string message = e.what();
            // The quotes make the match exact: "template.gunAngles" in quotes is not found in a
            // message that names "template.gunAngles[1]".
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
        // Replaces the whole text and not one field, which is how broken JSON or an absent file
        // can be served to the loader.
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
