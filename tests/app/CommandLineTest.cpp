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
                                        "--autoplay"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.scene, "run");
    EXPECT_EQ(o.storePath, ":memory:");
    ASSERT_EQ(o.presets.size(), 3u);
    EXPECT_EQ(o.presets[0].intValue, 0);
    EXPECT_FLOAT_EQ(o.presets[1].floatValue, 2.5f);
    EXPECT_EQ(o.presets[2].stringValue, "a=b:c");
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.adsMode, "flaky");
    EXPECT_DOUBLE_EQ(o.clockOffsetDays, -3.5);
}

TEST(CommandLineTest, BotLevelsStartTheBotAndBareAutoplayIsTheExpert) {
    EXPECT_EQ(ParseCommandLine({"--autoplay"}).botLevel, BotLevel::Expert);
    EXPECT_FALSE(ParseCommandLine({}).autoplay);
    for (const auto& [name, level] :
         {std::pair{"novice", BotLevel::Novice}, std::pair{"casual", BotLevel::Casual},
          std::pair{"expert", BotLevel::Expert}}) {
        const Options o = ParseCommandLine({"--bot", name});
        EXPECT_TRUE(o.autoplay) << name;
        EXPECT_EQ(o.botLevel, level) << name;
    }
}

TEST(CommandLineTest, BadOptionsNameTheOption) {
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
    };
    for (const auto& [args, named] : cases) {
        try {
            ParseCommandLine(args);
            ADD_FAILURE() << "accepted " << args[0];
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, ReadsTheThreeKindsOfLineAndSortsByFrame) {
    const auto events =
        ParseInputScript("in.jsonl",
                         "{\"frame\":5,\"button\":\"PlayButton\"}\n"
                         "\n"
                         "{\"frame\":2,\"finger\":0,\"phase\":\"began\",\"x\":540,\"y\":960}\n"
                         "{\"frame\":3,\"key\":\"space\",\"down\":true}\n");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 2);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Finger);
    EXPECT_FLOAT_EQ(events[0].x, 540.0f);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::Key);
    EXPECT_EQ(events[2].button, "PlayButton");
    // A line written back reads the same.
    EXPECT_EQ(ParseInputScript("x", FormatInputEvent(events[0]))[0].y, 960.0f);
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "in.jsonl:1:"},
        {"{\"frame\":1}", "in.jsonl:1: expected"},
        {"\n{\"frame\":-1,\"button\":\"A\"}", "in.jsonl:2: field \"frame\""},
        {"{\"frame\":1,\"finger\":0,\"phase\":\"hover\",\"x\":1,\"y\":1}", "\"phase\""},
        {"{\"frame\":1,\"finger\":0,\"phase\":\"began\",\"x\":\"a\",\"y\":1}", "\"x\""},
        {"{\"frame\":1,\"key\":\"hyper\",\"down\":true}", "unknown key"},
        {"{\"frame\":1,\"button\":\"\"}", "\"button\""},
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
