/*
 * Exercises typed reading of JSON data through DataFile and the DataNode handles it gives out. A
 * text is parsed under a file name, Root() gives the top node, and Object, Array, At and Field
 * step down while extending a path such as waves[1].count. A read either returns a value or throws
 * DataError, whose message joins the file name, that path and the problem, and the tests compare
 * those messages in full. The inputs are literals passed to Parse, so the file names serve only as
 * labels in the messages.
 */
#include "platform/data/DataFile.h"

#include "platform/data/DataError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// The odd values are here to be refused: cooldown is a string where a number is read, 2.5 is a
// fraction where an integer is read, 4000000000 is above the 32-bit limit of 2147483647, and 1e300
// fits a double but not a float, which ends near 3.4e38. Changing one breaks the matching case in
// the refusal table.
const char* const kPlayer = R"({
  "speed": 12.5,
  "lives": 3,
  "name": "machine",
  "tutorial": false,
  "dash": { "range": 4, "cooldown": "fast", "chain": [1, 2.5, "x"] },
  "waves": [ { "count": 10 }, { "count": 2.5 }, { "count": 4000000000 } ],
  "big": 1e300
})";

class DataFileTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so file must stay above root, which
    // is taken from it.
    DataFile file = DataFile::Parse("data/player.json", kPlayer);
    DataNode root = file.Root();
};

TEST_F(DataFileTest, ReadsTypedFields) {
    EXPECT_FLOAT_EQ(root.Float("speed"), 12.5f);
    EXPECT_EQ(root.Int("lives"), 3);
    EXPECT_FLOAT_EQ(root.Float("lives"), 3.0f);  // a whole number is a number too
    EXPECT_EQ(root.String("name"), "machine");
    EXPECT_FALSE(root.Bool("tutorial"));
    EXPECT_FLOAT_EQ(root.Object("dash").Float("range"), 4.0f);
    EXPECT_EQ(root.Array("waves").Size(), 3u);
    EXPECT_EQ(root.Array("waves").At(0).Int("count"), 10);
    EXPECT_FLOAT_EQ(root.Object("dash").Array("chain").At(1).AsFloat(), 2.5f);
    // Keys come in the order of the text, not sorted: sorted, "big" would be first.
    EXPECT_EQ(root.Keys().front(), "speed");
}

TEST_F(DataFileTest, OptionalFieldsFallBackOnlyWhenMissing) {
    EXPECT_TRUE(root.Has("speed"));
    EXPECT_FALSE(root.Has("gravity"));
    EXPECT_FLOAT_EQ(root.FloatOr("gravity", 9.8f), 9.8f);
    // The fallback 1.0 must lose to the stored 12.5; a present field takes precedence.
    EXPECT_FLOAT_EQ(root.FloatOr("speed", 1.0f), 12.5f);
    EXPECT_EQ(root.IntOr("shields", 1), 1);
    EXPECT_EQ(root.StringOr("skin", "default"), "default");
    EXPECT_TRUE(root.BoolOr("music", true));
    // Present with the wrong kind is still refused.
    EXPECT_THROW(root.FloatOr("name", 1.0f), DataError);
}

// The messages are compared whole, so rewording one in the reader means changing it here too. The
// text separates a missing field from one of the wrong kind, and a missing one still says what was
// expected.
TEST_F(DataFileTest, RefusalsNameTheFileAndTheFieldPath) {
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string message;
    };
    // Each read is stored as a closure and runs only inside the try block below, so a throw is
    // caught for its own case and not while the table is being built.
    const Case cases[] = {
        {"wrong kind", [&] { root.Object("dash").Float("cooldown"); },
         "data/player.json: field \"dash.cooldown\": expected a number"},
        {"missing", [&] { root.Object("dash").Float("speed"); },
         "data/player.json: field \"dash.speed\": missing (expected a number)"},
        {"missing at the top", [&] { root.Int("armour"); },
         "data/player.json: field \"armour\": missing (expected an integer)"},
        {"fraction for an integer", [&] { root.Array("waves").At(1).Int("count"); },
         "data/player.json: field \"waves[1].count\": expected an integer"},
        {"beyond 32 bits", [&] { root.Array("waves").At(2).Int("count"); },
         "data/player.json: field \"waves[2].count\": integer out of range for 32 bits"},
        {"past the end", [&] { root.Array("waves").At(3); },
         "data/player.json: field \"waves[3]\": missing (the array has 3 elements)"},
        {"element kind", [&] { root.Object("dash").Array("chain").At(2).AsFloat(); },
         "data/player.json: field \"dash.chain[2]\": expected a number"},
        {"object expected", [&] { root.Object("name"); },
         "data/player.json: field \"name\": expected an object"},
        {"array expected", [&] { root.Array("dash"); },
         "data/player.json: field \"dash\": expected an array"},
        {"bool expected", [&] { root.Bool("lives"); },
         "data/player.json: field \"lives\": expected true or false"},
        {"string expected", [&] { root.String("speed"); },
         "data/player.json: field \"speed\": expected a string"},
        {"float range", [&] { root.Float("big"); },
         "data/player.json: field \"big\": number out of range for a float"},
        {"unexpected field",
         [&] {
             // dash holds range, cooldown and chain; leaving chain out of the allowed list makes
             // it the field that is reported.
             root.Object("dash").ExpectOnly({"range", "cooldown"});
         },
         "data/player.json: field \"dash.chain\": unexpected field"},
        {"custom check", [&] { root.Field("lives").Fail("must be at most 2"); },
         "data/player.json: field \"lives\": must be at most 2"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only if the read did not throw. ADD_FAILURE records the failure and carries
            // on, so one accepted case does not hide the rest.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
            EXPECT_EQ(e.file(), "data/player.json") << c.what;
        }
    }
}

// Each ranged reader takes its bounds and refuses just past them, with one message a range.
TEST(DataNodeRangeTest, RangedReadersTakeTheirBoundsAndRefuseBeyond) {
    // The values sit on or just past the bounds: 0 and 1 are the ends of a fraction, while -0.5
    // and 1.25 fall outside it. Zero is accepted as non-negative but refused as positive.
    const DataFile f =
        DataFile::Parse("data/run.json",
                        R"({"zero": 0, "one": 1, "tiny": 1e-30, "minus": -0.5, "over": 1.25,
            "whole": 2, "negative": -1, "empty": "", "name": "a", "list": [0, 1, -3, 0.5]})");
    const DataNode root = f.Root();
    // 1e-30 is tiny but still a normal float, so a reader that demands more than 0 must take it
    // and not round it away to zero.
    EXPECT_FLOAT_EQ(root.PositiveFloat("tiny"), 1e-30f);
    EXPECT_FLOAT_EQ(root.NonNegativeFloat("zero"), 0.0f);
    EXPECT_FLOAT_EQ(root.FractionFloat("zero"), 0.0f);
    EXPECT_FLOAT_EQ(root.FractionFloat("one"), 1.0f);
    EXPECT_FLOAT_EQ(root.FiniteFloat("minus"), -0.5f);
    EXPECT_EQ(root.Count("zero"), 0);
    // The bound itself is allowed: 2 passes with a least value of 2, and the table below refuses
    // the same field with 3.
    EXPECT_EQ(root.IntAtLeast("whole", 2), 2);
    EXPECT_EQ(root.NonEmptyString("name"), "a");
    // Array elements have their own ranged readers with an As prefix, which apply the same limits
    // without a field name.
    EXPECT_FLOAT_EQ(root.Array("list").At(3).AsFractionFloat(), 0.5f);

    struct Case {
        const char* what;
        std::function<void()> read;
        std::string message;
    };
    // The kind is checked before the range: -0.5 read as a count says "expected an integer",
    // though it is below 0 as well. Likewise a missing field gets the plain missing message, not
    // the one about its range.
    const Case cases[] = {
        {"positive at 0", [&] { root.PositiveFloat("zero"); },
         R"(data/run.json: field "zero": must be a number above 0)"},
        {"non-negative below 0", [&] { root.NonNegativeFloat("minus"); },
         R"(data/run.json: field "minus": must be a number of at least 0)"},
        {"fraction above 1", [&] { root.FractionFloat("over"); },
         R"(data/run.json: field "over": must be a number from 0 to 1)"},
        {"fraction below 0", [&] { root.FractionFloat("minus"); },
         R"(data/run.json: field "minus": must be a number from 0 to 1)"},
        {"count below 0", [&] { root.Count("negative"); },
         R"(data/run.json: field "negative": must be a whole number of at least 0)"},
        {"count of a fraction", [&] { root.Count("minus"); },
         R"(data/run.json: field "minus": expected an integer)"},
        {"int below its least", [&] { root.IntAtLeast("whole", 3); },
         R"(data/run.json: field "whole": must be a whole number of at least 3)"},
        {"empty string", [&] { root.NonEmptyString("empty"); },
         R"(data/run.json: field "empty": must not be empty)"},
        {"missing ranged field", [&] { root.PositiveFloat("speed"); },
         R"(data/run.json: field "speed": missing (expected a number))"},
        {"element below its least", [&] { root.Array("list").At(2).AsIntAtLeast(0); },
         R"(data/run.json: field "list[2]": must be a whole number of at least 0)"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(DataFileParseTest, BadJsonNamesTheFileLineAndColumn) {
    try {
        DataFile::Parse("data/run.json", "{\n  \"waves\": [1, 2,]\n}");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "data/run.json:2:18: expected a value, found ']'");
    }
}

TEST(DataFileParseTest, TopLevelOfTheWrongKind) {
    // An array at the top is valid JSON, so Parse accepts it; the refusal comes when a field is
    // asked of the root. The root has no path, so the message says "top level" in place of a
    // field.
    const DataFile f = DataFile::Parse("data/pool.json", "[1]");
    try {
        f.Root().Float("speed");
        FAIL() << "accepted";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "data/pool.json: top level: expected an object");
    }
}

TEST(DataFileParseTest, NodesOutliveTheirFile) {
    DataNode dash;
    {
        const DataFile f = DataFile::Parse("data/player.json", R"({"dash": {"range": 4.5}})");
        // The node is carried out of the block, and f is destroyed at its end. Both the value and
        // the path are read afterwards, so a node must not depend on the DataFile object staying
        // alive.
        dash = f.Root().Object("dash");
    }
    EXPECT_FLOAT_EQ(dash.Float("range"), 4.5f);
    EXPECT_EQ(dash.Path(), "dash");
}

}  // namespace
