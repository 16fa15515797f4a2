/*
 * Checks the JSON parser from text to value tree: kinds and sizes, numbers, string decoding, key
 * order, error positions and the nesting limit. Most tests are tables of short texts run through
 * Json::Parse, with the text added to the failure output to tell the cases apart. Failures arrive
 * as JsonParseError, which carries a line and a column, both counted from 1, besides its message.
 */
#include "platform/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

TEST(JsonTest, ParsesValidTexts) {
    struct Case {
        const char* text;
        JsonType type;
        std::size_t size;
    };
    // Size counts direct children only, so the nested array gives 3, and it is 0 for scalars,
    // strings included. The case starting with EF BB BF has a UTF-8 byte order mark, which must be
    // skipped before the value.
    const Case cases[] = {
        {"null", JsonType::Null, 0},
        {" true ", JsonType::Bool, 0},
        {"false", JsonType::Bool, 0},
        {"0", JsonType::Number, 0},
        {"-12.5e-3", JsonType::Number, 0},
        {"\"\"", JsonType::String, 0},
        {"[]", JsonType::Array, 0},
        {"[1, [2, []], {}]", JsonType::Array, 3},
        {"{}", JsonType::Object, 0},
        {"{\"a\": {\"b\": [null]}, \"c\": 1}", JsonType::Object, 2},
        {"\xEF\xBB\xBF{\"bom\": 1}", JsonType::Object, 1},
        {"\r\n\t{ \"x\" :\n 1 }\n", JsonType::Object, 1},
    };
    for (const Case& c : cases) {
        const JsonValue v = Json::Parse(c.text);
        EXPECT_EQ(v.Type(), c.type) << c.text;
        EXPECT_EQ(v.Size(), c.size) << c.text;
    }
}

TEST(JsonTest, NumbersKeepExactIntegersAndReadDecimals) {
    struct Case {
        const char* text;
        bool integer;
        double value;
    };
    // The spelling decides whether a number is an integer: 1e3 is whole but has an exponent, so it
    // is not. Thirty digits do not fit 64 bits, so that text falls back to a double.
    const Case cases[] = {
        {"42", true, 42.0},
        {"-0", true, 0.0},
        {"9007199254740993", true, 9007199254740992.0},
        {"2.5", false, 2.5},
        {"1e3", false, 1000.0},
        {"1E+2", false, 100.0},
        {"0.1", false, 0.1},
        {"1e-400", false, 0.0},  // underflow reads as zero
        {"123456789012345678901234567890", false, 1.2345678901234568e29},
    };
    for (const Case& c : cases) {
        const JsonValue v = Json::Parse(c.text);
        EXPECT_EQ(v.IsInteger(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(v.AsNumber(), c.value) << c.text;
    }
    // 9007199254740993 is 2^53 + 1, which no double can hold: AsNumber gives ...992, while
    // AsInteger must keep the last digit. The integer therefore can't be stored by way of a
    // double.
    EXPECT_EQ(Json::Parse("9007199254740993").AsInteger(), 9007199254740993LL);
    // The lowest 64-bit value has no positive counterpart, so reading the digits as a signed
    // number and negating afterwards would overflow.
    EXPECT_EQ(Json::Parse("-9223372036854775808").AsInteger(),
              std::numeric_limits<std::int64_t>::min());
}

TEST(JsonTest, StringsDecodeEscapesAndUtf8) {
    struct Case {
        const char* text;
        std::string expected;
    };
    // Raw literals hand the backslashes to the parser unchanged. The pair d83d de00 must be joined
    // into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
    const Case cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Json::Parse(c.text).AsString(), c.expected) << c.text;
    }
}

TEST(JsonTest, ObjectsKeepKeyOrder) {
    const JsonValue v = Json::Parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
    ASSERT_EQ(v.Members().size(), 3u);
    EXPECT_EQ(v.Members()[0].key, "zeta");
    EXPECT_EQ(v.Members()[1].key, "alpha");
    EXPECT_EQ(v.Members()[2].key, "mid");
    EXPECT_EQ(v.Find("alpha")->AsInteger(), 2);
    // An absent key gives a null pointer and not an exception, so callers must test the result
    // before using it.
    EXPECT_EQ(v.Find("beta"), nullptr);
}

TEST(JsonTest, ErrorsNameLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* problem;  // the start of the message after the position
    };
    // The position depends on the problem. An unterminated string points at its opening quote and
    // an out-of-range number at its first digit, while "1." points just past the dot, where a
    // digit was due. A duplicate key is reported at its second appearance.
    const Case cases[] = {
        {"", 1, 1, "empty input"},
        {"   ", 1, 4, "empty input"},
        {"{", 1, 2, "expected a string key"},
        {"{\"a\" 1}", 1, 6, "expected ':'"},
        {"{\"a\": 1,}", 1, 9, "expected a string key"},
        {"[1 2]", 1, 4, "expected ',' or ']'"},
        {"[1,\n 2,\n x]", 3, 2, "expected a value"},
        {"{\n  \"speed\": 1\n  \"range\": 2\n}", 3, 3, "expected ',' or '}'"},
        {"tru", 1, 1, "invalid literal"},
        {"01", 1, 2, "invalid number: leading zero"},
        {"1.", 1, 3, "invalid number"},
        {"-", 1, 2, "invalid number"},
        {"1e", 1, 3, "invalid number"},
        {"1e400", 1, 1, "number out of range"},
        {"\"abc", 1, 1, "unterminated string"},
        {"\"a\nb\"", 1, 3, "control character"},
        {"\"\\x\"", 1, 2, "invalid escape"},
        {"\"\\u12G4\"", 1, 4, "invalid \\u escape"},
        {"\"\\ud800\"", 1, 2, "invalid \\u escape: lone surrogate"},
        {"\"\xFF\"", 1, 2, "invalid UTF-8"},
        {"{\"a\": 1, \"a\": 2}", 1, 10, "duplicate key \"a\""},
        {"1 2", 1, 3, "unexpected characters after the value"},
        {"\"\xC3\xA9\" x", 1, 5, "unexpected characters"},  // columns count characters
    };
    for (const Case& c : cases) {
        try {
            Json::Parse(c.text, "data/test.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const JsonParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
            EXPECT_EQ(e.column(), c.column) << c.text << " -> " << e.what();
            const std::string prefix = "data/test.json:" + std::to_string(c.line) + ":" +
                                       std::to_string(c.column) + ": " + c.problem;
            // rfind with position 0 can match only at the start, so the message may go on after
            // the listed text.
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        }
    }
}

TEST(JsonTest, DeepNestingIsRefusedNotOverflowed) {
    // A hundred thousand open brackets must end in an ordinary parse error and not exhaust the
    // call stack. One level below kMaxDepth still has to parse.
    const std::string deep(100000, '[');
    EXPECT_THROW(Json::Parse(deep), JsonParseError);
    std::string ok(Json::kMaxDepth - 1, '[');
    ok += std::string(Json::kMaxDepth - 1, ']');
    EXPECT_NO_THROW(Json::Parse(ok));
}

}  // namespace
