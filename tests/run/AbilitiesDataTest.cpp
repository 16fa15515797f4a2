/*
 * Checks that the abilities file loads and that faulty versions of it are refused with an error
 * naming the file and the field. Edited takes the real file and changes one spot, and Serving
 * wraps the resulting text as the reader the loader asks for. Because the rest of the file stays
 * valid, an error can be traced to that one change. Missing and truncated files are covered at the
 * end.
 */
#include "run/AbilitiesData.h"

#include "platform/data/Json.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

/// The game's abilities file with one field of one section replaced (or removed when
/// value is empty). An empty field edits the section itself.
std::string Edited(const std::string& section, const std::string& field,
                   const std::optional<engine::JsonValue>& value) {
    const engine::JsonValue tree = engine::Json::Parse(*ReadSourceDataFile("abilities.json"));
    engine::JsonValue out = engine::JsonValue::MakeObject();
    for (const engine::JsonMember& m : tree.Members()) {
        // Sections other than the edited one are copied unchanged and in order.
        if (m.key != section) {
            out.Set(m.key, m.value);
            continue;
        }
        // An empty field name acts on the whole section: it is replaced by the value, or left out
        // of the copy when there is none.
        if (field.empty()) {
            if (value) {
                out.Set(m.key, *value);
            }
            continue;
        }
        engine::JsonValue part = engine::JsonValue::MakeObject();
        for (const engine::JsonMember& f : m.value.Members()) {
            if (f.key != field) {
                part.Set(f.key, f.value);
            }
        }
        // The loop has dropped the old field, so without a value it stays removed. With one it is
        // added last, which also lets a case add a field the section never had, such as "reech".
        if (value) {
            part.Set(field, *value);
        }
        out.Set(m.key, part);
    }
    // A section the file does not have is never met in the loop, so it is added here; the
    // "flameTrail" case relies on this.
    if (!tree.Find(section) && value) {
        out.Set(section, *value);
    }
    return engine::JsonWriter::Write(out);
}

DataFileReader Serving(std::optional<std::string> text) {
    // The text is captured by value, so the reader stays usable after the caller's string is gone.
    // Other paths read as not found.
    return [text](const std::string& path) -> std::optional<std::string> {
        return path == "abilities.json" ? text : std::nullopt;
    };
}

engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}

engine::JsonValue Rgb(double r, double g, double b) {
    engine::JsonValue a = engine::JsonValue::MakeArray();
    a.Push(Num(r));
    a.Push(Num(g));
    a.Push(Num(b));
    return a;
}

TEST(AbilitiesDataTest, TheGamesFileLoads) {
    const AbilitiesData d = LoadAbilitiesData(ReadSourceDataFile);
    EXPECT_GT(d.spark.lifeTime, 0.0f);
    EXPECT_GT(d.spark.reach, 0.0f);
    EXPECT_GT(d.thunderBolt.projetilSpeed, 0.0f);
    EXPECT_GT(d.cyberExplosion.radius, 0.0f);
    EXPECT_GT(d.reviveBlast.duration, 0.0f);
    // The blade speed is pinned to an exact value, while the other fields are only required to be
    // positive.
    EXPECT_FLOAT_EQ(d.playerBlade.rotateSpeed, 400.0f);
    EXPECT_GT(d.slash.lifetime, 0.0f);
    EXPECT_GT(d.slashBlue.lifetime, 0.0f);
}

TEST(AbilitiesDataTest, ABadFieldIsRefusedNamingFileAndField) {
    struct Case {
        const char* name;
        std::string section;
        std::string field;
        std::optional<engine::JsonValue> value;  // none: the field is removed
        std::string expectedField;
    };
    const std::vector<Case> cases = {
        {"a reach of 0", "spark", "reach", Num(0.0), "spark.reach"},
        {"a negative lifetime", "spark", "lifeTime", Num(-1.0), "spark.lifeTime"},
        {"a missing fire rate", "thunderBolt", "fireRate", std::nullopt, "thunderBolt.fireRate"},
        {"a negative damage", "thunderBolt", "damage", Num(-2.0), "thunderBolt.damage"},
        {"a radius as text", "cyberExplosion", "radius", engine::JsonValue::MakeString("big"),
         "cyberExplosion.radius"},
        {"a colour channel above 1", "cyberExplosion", "color", Rgb(0.2, 1.5, 0.3),
         "cyberExplosion.color[1]"},
        {"a misspelt field", "spark", "reech", Num(2.0), "spark.reech"},
        {"a revive without duration", "reviveBlast", "duration", std::nullopt,
         "reviveBlast.duration"},
        {"a missing slash", "slashBlue", "", std::nullopt, "slashBlue"},
        {"an unknown ability", "flameTrail", "", engine::JsonValue::MakeObject(), "flameTrail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // For example, the colour case swaps in (0.2, 1.5, 0.3); its second channel is out of
            // range, so the error must name index 1, "cyberExplosion.color[1]". In the "reech"
            // case the real reach is still present, so the refusal is for the unknown name.
            LoadAbilitiesData(Serving(Edited(c.section, c.field, c.value)));
            // Reached only when nothing was thrown; without it an accepted bad file would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file(), "data/abilities.json");
            EXPECT_EQ(e.field(), c.expectedField) << e.what();
        }
    }
}

TEST(AbilitiesDataTest, AMissingOrBrokenFileIsRefused) {
    try {
        LoadAbilitiesData(Serving(std::nullopt));
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.file(), "data/abilities.json");
        EXPECT_EQ(e.problem(), "file not found");
    }
    // The text breaks off after a key, so this shows that a parse failure also surfaces as a
    // DataError.
    EXPECT_THROW(LoadAbilitiesData(Serving(std::string("{\"spark\": "))), engine::DataError);
}

}  // namespace
}  // namespace dashfall::testing
