/*
 * Pins down the exact text that analytics events are written as. Whole lines, numbers and quoted
 * strings are each compared with literal text from a table, so key order and spacing count too. A
 * last test feeds lines to an independent JSON parser to confirm that the values survive.
 */
#include "platform/services/AnalyticsJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

using namespace engine;

namespace {

struct LineCase {
    const char* name;
    // Wider than 32 bits on purpose: the last row uses frame 9000000000.
    long long frame;
    AnalyticsEvent event;
    const char* line;
};

// The rows cover each kind of event. A design event without a value has no "value" key at all,
// while a value of 0 is written out, so absence must not be judged by comparing with zero.
const LineCase kLines[] = {
    {"design without value", 12, AnalyticsEvent::Design("main_menu:start"),
     R"({"frame":12,"kind":"design","name":"main_menu:start"})"},
    {"design with whole value", 3, AnalyticsEvent::Design("run_start:upgrade:life", 2.0f),
     R"({"frame":3,"kind":"design","name":"run_start:upgrade:life","value":2})"},
    {"design with half", 0, AnalyticsEvent::Design("x", 0.5f),
     R"({"frame":0,"kind":"design","name":"x","value":0.5})"},
    {"design with zero value is not omitted", 1, AnalyticsEvent::Design("x", 0.0f),
     R"({"frame":1,"kind":"design","name":"x","value":0})"},
    {"progression fail", 40, AnalyticsEvent::Progression(ProgressionStatus::Fail, "0.1.0", "00003"),
     R"({"frame":40,"kind":"progression","status":"fail","level1":"0.1.0","level2":"00003"})"},
    {"progression start", 1,
     AnalyticsEvent::Progression(ProgressionStatus::Start, "0.1.0", "00000"),
     R"({"frame":1,"kind":"progression","status":"start","level1":"0.1.0","level2":"00000"})"},
    {"progression complete boss", 900,
     AnalyticsEvent::Progression(ProgressionStatus::Complete, "0.1.0", "boss:boss1killed"),
     R"({"frame":900,"kind":"progression","status":"complete","level1":"0.1.0","level2":"boss:boss1killed"})"},
    {"resource sink", 41,
     AnalyticsEvent::Resource(ResourceFlow::Sink, "data", 50.0f, "upgrade", "Spark"),
     R"({"frame":41,"kind":"resource","flow":"sink","currency":"data","amount":50,"itemType":"upgrade","itemId":"Spark"})"},
    {"resource source fraction", 7,
     AnalyticsEvent::Resource(ResourceFlow::Source, "data", 12.75f, "run", "reward"),
     R"({"frame":7,"kind":"resource","flow":"source","currency":"data","amount":12.75,"itemType":"run","itemId":"reward"})"},
    {"large frame", 9'000'000'000LL, AnalyticsEvent::Design("a"),
     R"({"frame":9000000000,"kind":"design","name":"a"})"},
};

TEST(AnalyticsJsonTest, LinesHaveTheFixedFieldOrderAndForm) {
    for (const auto& c : kLines) {
        EXPECT_EQ(AnalyticsJson::FormatLine(c.frame, c.event), c.line) << c.name;
    }
}

TEST(AnalyticsJsonTest, NumbersAreTheShortestExactForm) {
    // The expected text is the shortest that still identifies the float: 0.1f gives 0.1, not
    // 0.100000001. Very large and very small values switch to an exponent. NaN and infinity become
    // null because JSON has no number for them.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {2.0f, "2"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {-3.25f, "-3.25"},
        {16777216.0f, "16777216"},
        {1e20f, "1e+20"},
        {1.17549435e-38f, "1.1754944e-38"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsJson::Number(c.value), c.text) << c.value;
    }
    // Every finite text reads back as the very same float.
    for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, 7e-10f}) {
        // One third has no short decimal form, so cutting its digits too early would show up here.
        EXPECT_EQ(std::stof(AnalyticsJson::Number(v)), v);
    }
}

TEST(AnalyticsJsonTest, StringsAreEscapedIntoValidJson) {
    const struct {
        // A std::string and not a plain pointer, so that a row can carry a zero byte in its
        // middle; that row gives its length, 5, explicitly.
        std::string text;
        const char* quoted;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"tab\tnew\nline\r", R"("tab\tnew\nline\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"caf\xC3\xA9 \xF0\x9F\x9A\x80", "\"caf\xC3\xA9 \xF0\x9F\x9A\x80\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        {"cut \xE2\x9C", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        // Valid UTF-8 passes through unchanged, while each byte that is not part of a valid
        // sequence becomes its own U+FFFD, the bytes EF BF BD. The cut sequence E2 9C thus gives
        // two of them and the encoded surrogate ED A0 80 three.
        EXPECT_EQ(AnalyticsJson::Quote(c.text), c.quoted) << c.quoted;
    }
}

TEST(AnalyticsJsonTest, EveryLineParsesBackToItsEvent) {
    // Puts a quote, a line break, a control byte and a two-byte character into the text fields.
    const AnalyticsEvent e =
        AnalyticsEvent::Resource(ResourceFlow::Sink, "da\"ta", 0.1f, "line\nbreak", "\x7f\xC3\xA9");
    const auto j = nlohmann::json::parse(AnalyticsJson::FormatLine(5, e));
    EXPECT_EQ(j["frame"], 5);
    EXPECT_EQ(j["currency"], "da\"ta");
    // Read back as float, because the nearest double to 0.1 differs from 0.1f and would not
    // compare equal.
    EXPECT_EQ(j["amount"].get<float>(), 0.1f);
    EXPECT_EQ(j["itemType"], "line\nbreak");
    EXPECT_EQ(j["itemId"], "\x7f\xC3\xA9");

    // A value that is NaN keeps its key and holds null; a bare nan in the line would make the
    // parse throw.
    const auto nan = nlohmann::json::parse(AnalyticsJson::FormatLine(
        1, AnalyticsEvent::Design("n", std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(nan["value"].is_null());
}

}  // namespace
