/*
 * Checks JsonWriter, which builds JSON text from chained calls or from a parsed tree, in a compact
 * or an indented style. Json::Parse is used as the counterpart: text written here is read back and
 * compared with what went in. Numbers must survive that trip as well as strings and key order.
 */
#include "platform/data/JsonWriter.h"

#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace engine;

namespace {

TEST(JsonWriterTest, CompactAndPrettyLayouts) {
    // One builder serves both styles, so the two results can differ only in layout. It ends with
    // an empty array and an empty object, which stay on one line even when indented.
    auto build = [](JsonWriter& w) {
        w.BeginObject();
        w.Key("frame").Int(3);
        w.Key("player").BeginObject().Key("x").Float(1.5f).Key("alive").Bool(true).EndObject();
        w.Key("tags").BeginArray().String("Zealot").Null().EndArray();
        w.Key("empty").BeginArray().EndArray();
        w.Key("none").BeginObject().EndObject();
        w.EndObject();
    };
    JsonWriter compact;
    build(compact);
    // The text counts as complete once the outermost object has been closed.
    EXPECT_TRUE(compact.Complete());
    EXPECT_EQ(
        compact.Text(),
        R"({"frame":3,"player":{"x":1.5,"alive":true},"tags":["Zealot",null],"empty":[],"none":{}})");

    JsonWriter pretty(JsonWriter::Style::Pretty);
    build(pretty);
    EXPECT_EQ(pretty.Text(),
              "{\n"
              "  \"frame\": 3,\n"
              "  \"player\": {\n"
              "    \"x\": 1.5,\n"
              "    \"alive\": true\n"
              "  },\n"
              "  \"tags\": [\n"
              "    \"Zealot\",\n"
              "    null\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"none\": {}\n"
              "}");
}

TEST(JsonWriterTest, NumbersAreShortestAndReadBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    // The expected texts are the shortest that still lead back to the same float: 0.1f gives
    // "0.1", not the longer decimal expansion of its stored value, and one third needs eight
    // digits.
    const Case cases[] = {{0.1f, "0.1"},
                          {1.0f, "1"},
                          {-2.5f, "-2.5"},
                          {1e30f, "1e+30"},
                          {0.0f, "0"},
                          {16777216.0f, "16777216"},
                          {1.0f / 3.0f, "0.33333334"}};
    for (const Case& c : cases) {
        EXPECT_EQ(JsonWriter::FormatFloat(c.value), c.text);
    }
    EXPECT_EQ(JsonWriter::FormatDouble(0.1), "0.1");
    EXPECT_EQ(JsonWriter::FormatDouble(1.0 / 3.0), "0.3333333333333333");
    // JSON has no spelling for NaN or infinity, so null is written to keep the text parseable.
    EXPECT_EQ(JsonWriter::FormatFloat(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(JsonWriter::FormatDouble(-std::numeric_limits<double>::infinity()), "null");

    // Every float written reads back as itself.
    for (float f : {0.016666668f, 9.6f, -3.8f, 123456.79f, 1e-7f, 3.4028235e38f}) {
        const std::string text = JsonWriter::FormatFloat(f);
        // The parser yields a double, so the value is narrowed to float before an exact
        // comparison. The last input is the largest finite float.
        EXPECT_EQ(static_cast<float>(Json::Parse(text).AsNumber()), f) << text;
    }
}

TEST(JsonWriterTest, StringsAreEscaped) {
    JsonWriter w;
    // The space after \x7F ends the hex escape; without it the letters "caf" would be taken as
    // more hex digits. Byte 0x01 must be escaped, while 0x7F and the UTF-8 bytes pass through
    // unchanged.
    w.String(std::string("q\"b\\n\n\t\x01\x7F caf\xC3\xA9"));
    EXPECT_EQ(w.Text(), "\"q\\\"b\\\\n\\n\\t\\u0001\x7F caf\xC3\xA9\"");
    EXPECT_EQ(Json::Parse(w.Text()).AsString(), std::string("q\"b\\n\n\t\x01\x7F caf\xC3\xA9"));
}

TEST(JsonWriterTest, TreesRoundTripInBothStyles) {
    // Holds values that are easily lost on the way: an integer above 2^53, a string with a zero
    // character inside, and keys that are not in alphabetical order.
    const char* const text =
        R"({"b": [1, -2.25, 1e-9, 9007199254740993, true, null, "x\u0000y"],
            "a": {"nested": {"deeper": []}}, "c": "\u00e9"})";
    const JsonValue tree = Json::Parse(text);
    for (auto style : {JsonWriter::Style::Compact, JsonWriter::Style::Pretty}) {
        const std::string written = JsonWriter::Write(tree, style);
        const JsonValue back = Json::Parse(written);
        EXPECT_EQ(back, tree) << written;
        // Writing the tree that was read back must give the same text again, so repeated saving
        // causes no drift.
        EXPECT_EQ(JsonWriter::Write(back, style), written);  // stable
    }
    EXPECT_EQ(JsonWriter::Write(tree).substr(0, 5), "{\"b\":");  // keys stay in order
}

}  // namespace
