/*
 * Checks how AdsConfig turns JSON text into ad timings, and how it refuses text that breaks its
 * rules. One good document, kGood, is the base: the first test reads its values back, and the
 * second makes mostly one-edit variants of it with Replace and expects an AdsConfigError for each.
 * The last test takes the mode names to text and back.
 */
#include "platform/desktop/AdsConfig.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The "fail" mode carries no failChance on purpose of the format: the parser supplies it, and a
// text that gives one is refused. Edits below match this text literally, so a change of spacing
// here breaks them.
const std::string kGood = R"({
  "videoSeconds": 6,
  "modes": {
    "ready": { "loadSeconds": [0, 0], "failChance": 0 },
    "slow": { "loadSeconds": [2, 4], "failChance": 0.25 },
    "fail": { "loadSeconds": [1, 1.5] },
    "flaky": { "loadSeconds": [0.2, 6], "failChance": 0.3, "rewardTwice": 0.1,
               "rewardAfterClose": 0.2, "rewardNever": 0.3, "rewardOtherThread": 0.4 }
  }
})";

// Changes the first match only. If the text is not found, the expectation reports it and replace()
// then throws std::out_of_range, so a stale edit cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(AdvertisingConfigTest, TheShippedFileAndAGoodTextAreRead) {
    const AdsConfig shipped = AdsConfig::Load(std::string(DASHFALL_DATA_DIR) + "/ads.json");
    EXPECT_GT(shipped.videoSeconds, 0.0);
    EXPECT_EQ(shipped.ready.loadSecondsMax, 0.0) << "ready loads at once";

    const AdsConfig c = AdsConfig::Parse(kGood, "ads.json");
    EXPECT_EQ(c.videoSeconds, 6.0);
    EXPECT_EQ(c.slow.loadSecondsMin, 2.0);
    EXPECT_EQ(c.slow.loadSecondsMax, 4.0);
    EXPECT_EQ(c.slow.failChance, 0.25);
    EXPECT_EQ(c.fail.loadSecondsMax, 1.5);
    // The text has no such value for this mode; 1.0 comes from the parser.
    EXPECT_EQ(c.fail.failChance, 1.0);
    EXPECT_EQ(c.flakyRewardOtherThread, 0.4);
    // Comparing addresses shows that Timing returns the field itself and not a copy.
    EXPECT_EQ(&c.Timing(AdMode::Flaky), &c.flaky);
}

TEST(AdvertisingConfigTest, ABadFileIsRefusedNamingFileAndField) {
    // The expected column 19 is where the number starts: two spaces, 14 characters of quoted name,
    // a colon and a space come before it. For the reward chances, 0.1 + 0.2 + 0.9 is already 1.2,
    // though each one alone is a valid chance.
    const struct {
        std::string text;
        const char* field;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        // Past a double: refused with the line, and without quoting the number back.
        {Replace(kGood, "\"videoSeconds\": 6", "\"videoSeconds\": 1e400"),
         "not valid JSON at line 2, column 19: number out of range"},
        {Replace(kGood, "\"videoSeconds\": 6",
                 "\"videoSeconds\": 1" + std::string(100000, '0') + "e400"),
         "number out of range"},
        {"[]", "(top level)"},
        {Replace(kGood, "\"videoSeconds\": 6,", ""), "videoSeconds: missing"},
        {Replace(kGood, "\"videoSeconds\": 6", "\"videoSeconds\": \"6\""),
         "videoSeconds: expected a number"},
        {Replace(kGood, "\"videoSeconds\": 6", "\"videoSeconds\": 0"),
         "videoSeconds: expected a number from"},
        {Replace(kGood, "\"videoSeconds\": 6", "\"videoSecs\": 6"), "videoSecs: unknown field"},
        {Replace(kGood, "\"failChance\": 0.25", "\"failChance\": 1.5"), "modes.slow.failChance"},
        {Replace(kGood, "[2, 4]", "[4, 2]"), "modes.slow.loadSeconds"},
        {Replace(kGood, "[2, 4]", "[2]"), "modes.slow.loadSeconds"},
        {Replace(kGood, "[2, 4]", "[2, 4000]"), "modes.slow.loadSeconds"},
        {Replace(kGood, "[1, 1.5] }", "[1, 1.5], \"failChance\": 1 }"),
         "modes.fail.failChance: unknown field"},
        {Replace(kGood, "\"rewardNever\": 0.3", "\"rewardNever\": 0.9"),
         "modes.flaky: the reward chances"},
        {Replace(kGood, "\"rewardNever\": 0.3, ", ""), "modes.flaky.rewardNever: missing"},
        {Replace(kGood, "\"ready\": { \"loadSeconds\": [0, 0], \"failChance\": 0 },", ""),
         "modes.ready: missing"},
    };
    for (const auto& c : cases) {
        try {
            AdsConfig::Parse(c.text, "data/ads.json");
            ADD_FAILURE() << "accepted a file that should fail at " << c.field;
        } catch (const AdsConfigError& e) {
            const std::string what = e.what();
            // rfind from position 0 can match only at the start, so the message must begin with
            // the name given to Parse.
            EXPECT_EQ(what.rfind("data/ads.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what.substr(0, 300);
            // Without this limit, an error that quotes the number of 100000 zeros would still
            // pass.
            EXPECT_LT(what.size(), 300u);
        }
    }
    EXPECT_THROW(AdsConfig::Load("/nonexistent/ads.json"), AdsConfigError);
}

TEST(AdvertisingConfigTest, ModeNamesReadBack) {
    for (AdMode m : {AdMode::Ready, AdMode::Slow, AdMode::Fail, AdMode::None, AdMode::Flaky}) {
        EXPECT_EQ(ParseAdMode(AdModeName(m)), m);
    }
    EXPECT_EQ(ParseAdMode("Ready"), std::nullopt);
    EXPECT_EQ(ParseAdMode(""), std::nullopt);
}

}  // namespace
