/*
 * Checks the two text parsers that stand in front of the game: ParseCommandLine, which turns
 * arguments into Options, and ParseInputScript, which turns JSON lines into input events sorted by
 * frame. Good text is compared field by field; bad text must raise UsageError or InputScriptError
 * with a message that points at the option, or at the file and line. Since those messages echo
 * what was typed, further tests limit their length and keep control characters out. The script
 * parser gets its text directly, and the file name beside it serves to label messages.
 */
#include "app/lib/CommandLine.h"
#include "app/lib/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dashfall;

TEST(CommandLineTest, ReadsEveryOption) {
    const Options o = ParseCommandLine({"--headless",
                                        "--frames",
                                        "120",
                                        "--seed",
                                        "7",
                                        "--scene",
                                        "run",
                                        "--store",
                                        ":memory:",
                                        "--set",
                                        "Tutorial=int:0",
                                        "--set",
                                        "SparkLifeTime=float:2.5",
                                        "--set",
                                        "Name=string:a=b:c",
                                        "--dt",
                                        "0.02",
                                        "--ads",
                                        "flaky",
                                        "--clock-offset-days",
                                        "-3.5",
                                        "--autoplay",
                                        "--start-wave",
                                        "10"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.startWave, 10);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.scene, "run");
    EXPECT_EQ(o.storePath, ":memory:");
    ASSERT_EQ(o.presets.size(), 3u);
    EXPECT_EQ(o.presets[0].intValue, 0);
    EXPECT_FLOAT_EQ(o.presets[1].floatValue, 2.5f);
    // Only the first '=' and the first ':' after it split a preset, so later ones belong to the
    // value.
    EXPECT_EQ(o.presets[2].stringValue, "a=b:c");
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.adsMode, "flaky");
    // A value may start with a dash: "-3.5" following its option is read as a number and not as
    // another option.
    EXPECT_DOUBLE_EQ(o.clockOffsetDays, -3.5);
}

TEST(CommandLineTest, BotLevelsStartTheBotAndBareAutoplayIsTheExpert) {
    EXPECT_EQ(ParseCommandLine({"--autoplay"}).botLevel, BotLevel::Expert);
    EXPECT_TRUE(ParseCommandLine({"--verbose"}).verbose);
    EXPECT_FALSE(ParseCommandLine({}).verbose);
    EXPECT_FALSE(ParseCommandLine({}).autoplay);
    for (const auto& [name, level] :
         {std::pair{"novice", BotLevel::Novice}, std::pair{"casual", BotLevel::Casual},
          std::pair{"expert", BotLevel::Expert}}) {
        const Options o = ParseCommandLine({"--bot", name});
        // Naming a level is enough to switch the bot on; --autoplay need not be given as well.
        EXPECT_TRUE(o.autoplay) << name;
        EXPECT_EQ(o.botLevel, level) << name;
    }
}

TEST(CommandLineTest, BadOptionsNameTheOption) {
    // Each case pairs the arguments with text the message must contain. For --set that includes
    // the key, since one command line can hold many presets. 99999999999 is well formed but too
    // large for a 32-bit integer, and 1e39 is past the largest float, about 3.4e38.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames"}, "--frames"},
        {{"--frames", "x"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--dt", "0"}, "--dt"},
        {{"--set", "Key"}, "--set"},
        {{"--set", "Key=int:nine"}, "--set Key"},
        {{"--set", "Key=double:1"}, "--set Key"},
        {{"--set", "Key=int:99999999999"}, "--set Key"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--bot", "pro"}, "--bot"},
        {{"--bot"}, "--bot"},
        {{"--bogus"}, "--bogus"},
        // A float that is finite as a double but not as a float is refused like "inf".
        {{"--set", "Key=float:inf"}, "--set Key:"},
        {{"--set", "Key=float:1e50"}, "--set Key:"},
        {{"--set", "Key=float:1e39"}, "--set Key:"},
        {{"--set", "Key=float:-1e39"}, "--set Key:"},
        {{"--start-wave", "0"}, "--start-wave"},
        {{"--start-wave", "ten"}, "--start-wave"},
    };
    for (const auto& [args, named] : cases) {
        try {
            ParseCommandLine(args);
            // Reached only if nothing was thrown. ADD_FAILURE records the case and lets the loop
            // go on, so one run reports every bad option that got through.
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLineTest, EchoedValuesStayOnOneShortLine) {
    // The control characters sit in the key, the value, the type, a mode, a level and the option
    // name in turn, so each place that echoes text is covered; the last case tries sheer length
    // instead. In "--bo\x07gus" the escape ends before the g, which is not a hex digit, leaving
    // byte 7 followed by "gus".
    const std::vector<std::vector<std::string>> cases = {
        {"--set", "Bad\nKey=int:x"},
        {"--set", "Key=int:1\n2"},
        {"--set", "Key=float:\x1b[31m"},
        {"--set", "Key\r=wat:1"},
        {"--ads", "no\tway"},
        {"--bot", "ca\fsual"},
        {"--bo\x07gus"},
        {"--set", "K=int:" + std::string(100000, '9')},
    };
    for (const auto& args : cases) {
        try {
            ParseCommandLine(args);
            ADD_FAILURE() << "accepted " << args.back();
        } catch (const UsageError& e) {
            const std::string what = e.what();
            for (const char c : what) {
                // The cast matters where char is signed: bytes from 0x80 up would be negative
                // there and wrongly count as below 0x20.
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << what;
            }
            EXPECT_LT(what.size(), 400u) << what;
        }
    }
    // The newline byte comes out as the four visible characters \x0A.
    EXPECT_EQ(Quoted("a\nb"), "'a\\x0Ab'");
    // 3.4e38 lies just under the float limit, so the refusal of 1e39 must not also catch large
    // values that still fit.
    EXPECT_FLOAT_EQ(ParseCommandLine({"--set", "K=float:3.4e38"}).presets[0].floatValue, 3.4e38f);
}

TEST(InputScriptTest, ReadsTheThreeKindsOfLineAndSortsByFrame) {
    const auto events =
        ParseInputScript("in.jsonl",
                         "{\"frame\":5,\"button\":\"PlayButton\"}\n"
                         "\n"
                         "{\"frame\":2,\"finger\":0,\"phase\":\"began\",\"x\":540,\"y\":960}\n"
                         "{\"frame\":3,\"key\":\"space\",\"down\":true}\n");
    // The blank line yields no event, and the frames written as 5, 2, 3 come back as 2, 3, 5.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Finger);
    EXPECT_FLOAT_EQ(events[0].x, 540.0f);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Key);
    EXPECT_EQ(events[2].button, "PlayButton");
    // A line written back reads the same.
    EXPECT_EQ(ParseInputScript("x", FormatInputEvent(events[0]))[0].y, 960.0f);
}

// A bad line may be megabytes long; the refusal quotes a few bytes of it.
TEST(InputScriptTest, RefusalsQuoteOnlyAShortExcerpt) {
    // A 1 with 1048576 zeros and then an exponent: a number over a megabyte long that is also far
    // out of a double's range.
    const std::string huge = "1" + std::string(1 << 20, '0') + "e400";
    // Each line fails in its own way: a number out of range, broken JSON, an unknown key name a
    // megabyte long, and a key name whose JSON escape decodes to the control byte 7. The last has
    // no raw control character in the input, so the message has to be cleaned after decoding.
    const std::vector<std::string> lines = {
        "{\"frame\":1,\"button\":\"A\",\"x\":" + huge + "}",
        "{\"frame\":1,\"button\":\"A\",\"x\":[" + std::string(1 << 20, 'x') + "]}",
        "{\"frame\":1,\"key\":\"" + std::string(1 << 20, 'k') + "\",\"down\":true}",
        "{\"frame\":1,\"key\":\"\\u0007\",\"down\":true}",
    };
    for (const std::string& line : lines) {
        try {
            // Two newlines in front put the bad line third, so the ":3:" expected below shows that
            // empty lines are counted.
            ParseInputScript("in.jsonl", "\n\n" + line);
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("in.jsonl:3: ", 0), 0u) << what.substr(0, 200);
            EXPECT_LT(what.size(), 200u) << what.substr(0, 200);
            for (const char c : what) {
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << what;
            }
        }
    }
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    // Each text is paired with part of its message. 1e400 does not fit a double and is refused as
    // a number, while 1e39 fits a double but not a float, so the field x is named. Finger
    // 4294967296 is 2^32, which would turn into a valid 0 if it were cut to 32 bits before the
    // range check.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "in.jsonl:1:"},
        {"{\"frame\":1}", "in.jsonl:1: expected"},
        {"\n{\"frame\":-1,\"button\":\"A\"}", "in.jsonl:2: field \"frame\""},
        {"{\"frame\":1,\"finger\":0,\"phase\":\"hover\",\"x\":1,\"y\":1}", "\"phase\""},
        {"{\"frame\":1,\"finger\":0,\"phase\":\"began\",\"x\":\"a\",\"y\":1}", "\"x\""},
        {"{\"frame\":1,\"key\":\"hyper\",\"down\":true}", "unknown key"},
        {"{\"frame\":1,\"button\":\"\"}", "\"button\""},
        // Numbers past a double, and fingers past what a touch screen reports.
        {"{\"frame\":1,\"finger\":0,\"phase\":\"began\",\"x\":1e400,\"y\":1}",
         "in.jsonl:1: a number out of range"},
        {"{\"frame\":1e400,\"button\":\"A\"}", "in.jsonl:1: a number out of range"},
        {"{\"frame\":1,\"finger\":0,\"phase\":\"began\",\"x\":1e39,\"y\":1}", "\"x\""},
        {"{\"frame\":1,\"finger\":10,\"phase\":\"began\",\"x\":1,\"y\":1}",
         "field \"finger\" must be a whole number from 0 to 9"},
        {"{\"frame\":1,\"finger\":-1,\"phase\":\"began\",\"x\":1,\"y\":1}", "\"finger\""},
        {"{\"frame\":1,\"finger\":4294967296,\"phase\":\"began\",\"x\":1,\"y\":1}", "\"finger\""},
    };
    for (const auto& [text, expected] : cases) {
        try {
            ParseInputScript("in.jsonl", text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}
