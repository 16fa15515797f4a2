// The dashfall program run headless, as testers and CI use it.
#include "tests/support/ProgramTest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class HeadlessRunTest : public dashfall::testsupport::ProgramTest {
protected:
    HeadlessRunTest() : ProgramTest("dashfall-headless-") {}

    // Splits a file from the test folder at its newlines. Empty lines are kept, and a newline at
    // the end adds no extra entry.
    std::vector<std::string> Lines(const std::string& name) const {
        std::vector<std::string> lines;
        std::istringstream in(Read(name));
        for (std::string l; std::getline(in, l);) {
            lines.push_back(l);
        }
        return lines;
    }
    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

}  // namespace

TEST_F(HeadlessRunTest, SameSeedAndInputGiveTheSameSnapshotBytes) {
    // The in-memory store starts fresh in each process, so the second run cannot pick up anything
    // saved by the first.
    ASSERT_EQ(Run("--headless --frames 600 --seed 1 --store :memory: --autoplay --set "
                  "Tutorial=int:0 --dump a.json"),
              0)
        << Read("err.txt");
    ASSERT_EQ(Run("--headless --frames 600 --seed 1 --store :memory: --autoplay --set "
                  "Tutorial=int:0 --dump b.json"),
              0);
    const std::string a = Read("a.json");
    EXPECT_EQ(a, Read("b.json"));
    // Two dumps could match and still hold next to nothing, so the main sections are checked by
    // name. "frame": 600 also shows that the run played every frame asked for.
    for (const char* key :
         {"\"frame\": 600", "\"gameTime\"", "\"realTime\"", "\"timeScale\"", "\"scene\"",
          "\"store\"", "\"objects\"", "\"statics\"", "\"DataCurrency\"", "\"EnemiesOnScreen\"",
          "\"player\"", "\"m_DashCDCounter\""}) {
        EXPECT_TRUE(Has(a, key)) << key;
    }
}

TEST_F(HeadlessRunTest, RecordedInputReplaysTheRunExactly) {
    // The bot plays and is recorded here; the replay below drops --autoplay and takes its input
    // from the file alone. Equal dumps then mean that the bot acts on the game through recorded
    // input and nothing else. Seed, frame count and presets must match in both commands.
    ASSERT_EQ(Run("--headless --frames 900 --seed 4 --store :memory: --scene run --autoplay --set "
                  "Tutorial=int:0 "
                  "--record rec.jsonl --dump a.json"),
              0)
        << Read("err.txt");
    ASSERT_FALSE(Read("rec.jsonl").empty());
    ASSERT_EQ(
        Run("--headless --frames 900 --seed 4 --store :memory: --scene run --set Tutorial=int:0 "
            "--input rec.jsonl --dump b.json"),
        0)
        << Read("err.txt");
    EXPECT_EQ(Read("a.json"), Read("b.json"));
}

TEST_F(HeadlessRunTest, TheRunStartsWithItsSixDesignEvents) {
    ASSERT_EQ(
        Run("--headless --scene run --set Tutorial=int:0 --set PlayerLife=int:2 --store :memory: "
            "--events ev.jsonl --frames 5"),
        0)
        << Read("err.txt");
    const auto lines = Lines("ev.jsonl");
    // A hard stop, because the loop below indexes the first six lines.
    ASSERT_GE(lines.size(), 6u);
    // The order is part of the check: line i must carry name i, and all six belong to frame 1.
    const char* names[] = {"life", "damage", "spark", "explosion", "charge", "shield"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Has(lines[i], "\"frame\":1,")) << lines[i];
        EXPECT_TRUE(Has(lines[i], std::string("\"name\":\"levelstart:") + names[i] + "\""))
            << lines[i];
    }
    // The preset PlayerLife of 2 comes back as the value of the life event.
    EXPECT_TRUE(Has(lines[0], "\"value\":2")) << lines[0];
}

TEST_F(HeadlessRunTest, BadOptionsAndFilesExitWithCode2AndOneLine) {
    // The line is valid JSON but names no button, finger or key. The temporary stream closes at
    // the end of this statement, so the file is complete before the program reads it.
    std::ofstream(dir / "bad.jsonl") << "{\"frame\":1}\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--frames nine", "--frames"},
        {"--headless --input missing.jsonl", "missing.jsonl"},
        {"--headless --input bad.jsonl --store :memory:", "bad.jsonl:1"},
        {"--headless --scene nowhere --store :memory:", "nowhere"},
        {"--headless --data /nonexistent --store :memory:", "player.json"},
    };
    for (const auto& [args, named] : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        const std::string err = Read("err.txt");
        EXPECT_TRUE(Has(err, named)) << args << ": " << err;
    }
}

// Every refused file or option says so in one line of its own and exits with 2, whether
// it is caught before the session or only at its end.
TEST_F(HeadlessRunTest, UnusableFilesAreRefusedWithCode2AndOneLineNamingThem) {
    // A path that exists but has the wrong kind, unlike the /nonexistent ones.
    fs::create_directories(dir / "folder");
    const std::string run =
        "--headless --frames 240 --store :memory: --scene run --set "
        "Tutorial=int:0 ";
    // On Linux, /dev/full opens normally and then fails each write as if the disk were full, so
    // those two cases cannot be refused at the start. The recording case plays 900 frames with the
    // bot so that there is input to write.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {run + "--events /nonexistent/ev.jsonl", "--events: "},
        {run + "--record /nonexistent/in.jsonl", "--record: "},
        {run + "--input folder", "--input: 'folder' is a folder"},
        {run + "--screenshot /nonexistent/shot.png", "--screenshot: "},
        {run + "--data /nonexistent", "--data: '/nonexistent' is not a folder"},
        {run + "--set 'Bad=float:1e39'", "--set Bad: '1e39'"},
        // A full disk: the files are cut short, which the end of the session reports.
        {run + "--events /dev/full", "--events: '/dev/full' is cut short"},
        {run + "--frames 900 --autoplay --record /dev/full", "--record: '/dev/full' is cut short"},
    };
    for (const auto& [args, said] : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        std::vector<std::string> ours;
        for (const std::string& line : Lines("err.txt")) {
            // Only lines with the program's own prefix are counted, so other output on the error
            // stream does not upset the one-line rule.
            if (line.rfind("dashfall:", 0) == 0) {
                ours.push_back(line);
            }
        }
        // Exactly one is required, and the test stops here otherwise, since the next check reads
        // ours[0].
        ASSERT_EQ(ours.size(), 1u) << args << ": " << Read("err.txt");
        EXPECT_TRUE(Has(ours[0], said)) << args << ": " << ours[0];
    }
}

// Saved texts may hold any bytes; the dump is still written, as valid JSON.
TEST_F(HeadlessRunTest, ADumpWithInvalidUtf8InTheStoreIsStillValidJson) {
    // The shell's printf turns the octal escapes into the bytes 0xFF and 0xC3. The first cannot
    // occur in UTF-8 at all, and the second opens a two-byte sequence that never gets its second
    // byte.
    ASSERT_EQ(Run("--headless --frames 30 --store :memory: --set \"Name=string:$(printf "
                  "'ab\\377\\303')\" --dump d.json"),
              0)
        << Read("err.txt");
    const std::string dump = Read("d.json");
    // Each bad byte becomes one replacement character U+FFFD, written EF BF BD in UTF-8, and the
    // "ab" before them survives.
    EXPECT_TRUE(Has(dump, "\"Name\": \"ab\xEF\xBF\xBD\xEF\xBF\xBD\"")) << dump.substr(0, 400);
}

TEST_F(HeadlessRunTest, ASaveInUseIsRefusedWithCode2) {
    const std::string store = (dir / "profile.db").string();
    // A long run holds the save while a second one tries to open it.
    // exec, so the process id is the game's own and the kill below reaches it.
    const std::string first = "(cd '" + dir.string() + "' && exec '" + std::string(DASHFALL_EXE) +
                              "' --headless --frames 2000000 --store '" + store + "') > '" +
                              (dir / "first.txt").string() + "' 2>&1 & echo $! > '" +
                              (dir / "pid").string() + "'";
    // The command ends in the background with &, so system returns at once, and its 0 tells only
    // that the shell did its part, not that the game is running.
    ASSERT_EQ(std::system(first.c_str()), 0);
    bool locked = false;
    // Waits up to 100 times 0.05 s, about five seconds, for both the save and its lock file to
    // appear. Trying the second start any sooner could let it take the save first.
    for (int i = 0; i < 100 && !locked; ++i) {
        locked = fs::exists(store + ".lock") && fs::exists(store);
        std::system("sleep 0.05");
    }
    EXPECT_EQ(Run("--headless --frames 5 --store '" + store + "'"), 2);
    EXPECT_TRUE(Has(Read("err.txt"), "profile.db")) << Read("err.txt");
    // The first run has 2000000 frames to play, so it is stopped by hand. Errors from kill are
    // dropped in case the process has already ended, and the short sleep gives it time to go.
    std::system(("kill $(cat '" + (dir / "pid").string() + "') 2>/dev/null; sleep 0.2").c_str());
}

TEST_F(HeadlessRunTest, TheBotPlaysARunToItsEndWithProgressionEvents) {
    // 36000 frames are ten minutes at 60 a second, a budget meant to be long enough for this seed
    // to reach the end of a run.
    ASSERT_EQ(Run("--headless --autoplay --seed 7 --set Tutorial=int:0 --store :memory: --events "
                  "ev.jsonl "
                  "--frames 36000"),
              0)
        << Read("err.txt");
    const std::string ev = Read("ev.jsonl");
    for (const char* status :
         {"\"status\":\"start\"", "\"status\":\"complete\"", "\"status\":\"fail\""}) {
        EXPECT_TRUE(Has(ev, status)) << status;
    }
    EXPECT_TRUE(Has(ev, "\"level2\":\"00000\""));
    EXPECT_TRUE(Has(ev, "levelEnd:"));
}

TEST_F(HeadlessRunTest, AKeenBotTakesEveryContinueAndPlaysAgain) {
    // One life, so the bot dies; a balance that pays for Data continues.
    ASSERT_EQ(Run("--headless --autoplay --ads ready --seed 5 --set Tutorial=int:0 --set "
                  "PlayerLife=int:-2 "
                  "--set DataCurrency=int:5000 --store :memory: --events ev.jsonl --frames 36000"),
              0)
        << Read("err.txt");
    const std::string ev = Read("ev.jsonl");
    const auto video = ev.find("continue:rewardedvideo");
    const auto data1 = ev.find("continue:data:1");
    const auto end = ev.find("levelEnd:datacollected");
    const auto retry = ev.find("game_over:retry");
    // These must stop the test before the order is compared: npos is the largest size_t, so a
    // missing later event would pass EXPECT_LT.
    ASSERT_NE(video, std::string::npos);
    ASSERT_NE(data1, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    ASSERT_NE(retry, std::string::npos);
    // The positions are byte offsets of the first match in a file written as events happen, so a
    // smaller offset means earlier: the video continue, then the first paid one, then the end of
    // the run, then the retry.
    EXPECT_LT(video, data1);
    EXPECT_LT(data1, end);
    EXPECT_LT(end, retry);
    EXPECT_TRUE(Has(ev, "\"flow\":\"sink\",\"currency\":\"data\""));
    // The second run starts after the retry.
    EXPECT_NE(ev.find("levelstart:life", retry), std::string::npos);

    // The same seed and balance without ads: the video continue must never be taken.
    ASSERT_EQ(
        Run("--headless --autoplay --ads none --seed 5 --set Tutorial=int:0 --set "
            "PlayerLife=int:-2 "
            "--set DataCurrency=int:5000 --store :memory: --events none.jsonl --frames 20000"),
        0);
    EXPECT_FALSE(Has(Read("none.jsonl"), "continue:rewardedvideo"));
}

// A soak run no longer stops at the first game over: it takes the continues on offer and
// ends at the final screen.
TEST_F(HeadlessRunTest, ASoakRunPlaysThroughContinuesToTheFinalScreen) {
    ASSERT_EQ(Run("--headless --autoplay --soak --ads ready --seed 5 --set Tutorial=int:0 --set "
                  "PlayerLife=int:-2 --set DataCurrency=int:5000 --store :memory: --frames 60000 "
                  "--events ev.jsonl"),
              0)
        << Read("err.txt");
    std::string soak;
    for (const std::string& line : Lines("out.txt")) {
        if (line.rfind("soak: ", 0) == 0) {
            soak = line;
        }
    }
    int gameOvers = 0;
    int continues = 0;
    // sscanf returns the number of values it read. If no soak line was printed the string is empty
    // and the result is EOF, so that fails here as well.
    ASSERT_EQ(
        std::sscanf(soak.c_str(), "soak: %d game overs, %d continues", &gameOvers, &continues), 2)
        << soak;
    EXPECT_GE(continues, 2) << soak;  // the video, then Data
    // Every game over but a last one was continued; the run ends at the final screen.
    if (Has(soak, "final screen after a game over")) {
        // A continue answers one game over, and the last one stays unanswered: three continues go
        // with four game overs.
        EXPECT_EQ(gameOvers, continues + 1) << soak;
    } else {
        EXPECT_TRUE(Has(soak, "final screen after the last wave")) << soak;
        // When the last wave ends the run, no game over is left unanswered, so the two counts
        // match.
        EXPECT_EQ(gameOvers, continues) << soak;
    }
    const std::string ev = Read("ev.jsonl");
    EXPECT_TRUE(Has(ev, "continue:rewardedvideo"));
    EXPECT_TRUE(Has(ev, "continue:data:1"));
    EXPECT_TRUE(Has(ev, "levelEnd:datacollected"));
    // The retry button belongs to the step after the final screen, so its event would mean the
    // soak ran on too far.
    EXPECT_FALSE(Has(ev, "game_over:retry")) << "the soak ends at the final screen";
}

TEST_F(HeadlessRunTest, ServiceMessagesGoToTheDebugLogAndOnTheConsoleOnlyWhenVerbose) {
    const std::string args =
        "--headless --autoplay --frames 300 --seed 1 --store save.db --set "
        "Tutorial=int:0";
    ASSERT_EQ(Run(args), 0) << Read("err.txt");
    // Both console streams are searched, since a message moved from one to the other would still
    // be noise in a quiet run.
    EXPECT_FALSE(Has(Read("err.txt"), "Rewarded Video Ad Loaded")) << Read("err.txt");
    EXPECT_FALSE(Has(Read("out.txt"), "Rewarded Video Ad Loaded"));
    EXPECT_TRUE(Has(Read("debug.log"), "Rewarded Video Ad Loaded"));
    // The run's summary is the one line a headless run prints.
    EXPECT_TRUE(Has(Read("out.txt"), "frames 300, deaths "));

    // The second run differs only by --verbose and opens the save.db left by the first, so the
    // message on the error stream comes from that flag.
    ASSERT_EQ(Run(args + " --verbose"), 0) << Read("err.txt");
    EXPECT_TRUE(Has(Read("err.txt"), "Rewarded Video Ad Loaded"));
}
