/*
 * Checks how colours, looks and whole data files are read, and that a refusal names the file and
 * the exact field. The good and bad entries sit together in one JSON text, which the fixture
 * parses anew for each test. File reading goes through a reader function passed in by the caller,
 * so these tests need no files on disk.
 */
#include "run/DataReading.h"

#include "platform/data/DataError.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

using namespace dashfall;

namespace {

// Several entries are wrong on purpose: "five" has too many channels, "bright" has 1.5 at index 1,
// "extra" holds a field that a look does not know, and "flat" names no sprite.
const char* const kLooks = R"({
  "rgb": [0.5, 0.25, 0],
  "rgba": [0, 0, 1, 0.5],
  "five": [0, 0, 0, 0, 0],
  "bright": [0.5, 1.5, 0],
  "look": {"sprite": "Drone", "color": [1, 0, 0], "scale": 2},
  "extra": {"sprite": "Drone", "color": [1, 0, 0], "scale": 2, "lifetime": 1},
  "flat": {"sprite": "", "color": [1, 0, 0], "scale": 2}
})";

class DataReadingTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so file must stay above root, which
    // is made from it.
    engine::DataFile file = engine::DataFile::Parse("data/effects.json", kLooks);
    engine::DataNode root = file.Root();
};

TEST_F(DataReadingTest, ColoursAndLooksRead) {
    // Three numbers are enough: the missing alpha becomes 1, fully opaque.
    EXPECT_EQ(ReadRgba(root, "rgb"), (std::array<float, 4>{0.5f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(ReadRgba(root, "rgba"), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.5f}));
    const Look look = ReadLook(root, "look");
    EXPECT_EQ(look.sprite, "Drone");
    EXPECT_EQ(look.color, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(look.scale, 2.0f);
    // The fields alone, in an object that holds more.
    EXPECT_EQ(ReadLookFields(root.Object("extra")).sprite, "Drone");
}

TEST_F(DataReadingTest, RefusalsNameTheField) {
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string message;
    };
    // Messages give the path to the field, with a dot for a nested field and brackets for an array
    // index. A reader that returns nothing and an empty reader both count as a missing file.
    const Case cases[] = {
        {"five channels", [&] { ReadRgba(root, "five"); },
         R"(data/effects.json: field "five": expected 3 or 4 numbers (red, green, blue, alpha))"},
        {"channel above 1", [&] { ReadRgba(root, "bright"); },
         R"(data/effects.json: field "bright[1]": must be a number from 0 to 1)"},
        {"unknown look field", [&] { ReadLook(root, "extra"); },
         R"(data/effects.json: field "extra.lifetime": unexpected field)"},
        {"empty sprite", [&] { ReadLook(root, "flat"); },
         R"(data/effects.json: field "flat.sprite": must not be empty)"},
        {"no file",
         [&] { ReadDataFile([](const std::string&) { return std::nullopt; }, "pool.json"); },
         "data/pool.json: file not found"},
        {"no reader", [&] { ReadDataFile(DataFileReader{}, "enemies/drone.json"); },
         "data/enemies/drone.json: file not found"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read did not throw. It records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(DataReadingFileTest, ReadsThroughTheReaderUnderItsShownName) {
    std::string asked;
    const engine::DataFile f = ReadDataFile(
        [&asked](const std::string& path) -> std::optional<std::string> {
            asked = path;
            return R"({"x": 1})";
        },
        "run.json");
    // The reader gets the bare path; the "data/" in front is added only to the name shown in
    // messages.
    EXPECT_EQ(asked, "run.json");
    EXPECT_EQ(f.Name(), "data/run.json");
    EXPECT_EQ(f.Root().Int("x"), 1);
}

}  // namespace
