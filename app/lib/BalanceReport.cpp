/*
 * Measures how far the bot gets over many careers by running this same program as child processes
 * and reading the lines they print. RunBalance starts a pool of threads that share a counter of
 * careers; a thread runs one headless child at a time and puts its parsed runs in that career's
 * slot. Once the threads are joined, BalanceTable turns the slots into percentiles per run number,
 * which are printed and then drawn by BuildChart. The chart is a single scene in an engine of its
 * own, written out through WriteScreenshot.
 */
#include "app/lib/BalanceReport.h"

#include "app/lib/BalanceTable.h"

#include "app/lib/CommandLine.h"
#include "app/lib/Frontend.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Bosses.h"
#include "run/GameData.h"
#include "run/prefabs/UiKit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::TextAnchor;

// The shell word of a path or value: single-quoted, quotes inside closed and reopened.
std::string ShellWord(const std::string& text) {
    // Between single quotes the shell takes spaces and dollar signs as they are, so only the quote
    // itself needs care: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Returns what the command wrote to standard output. The exit status is dropped, so a child that
// could not start shows up only as empty text.
std::string RunChild(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        // fgets hands over a line longer than the buffer in pieces, and appending them joins it
        // again.
        while (std::fgets(buf, sizeof buf, pipe)) {
            output += buf;
        }
        // Waits for the child to end, so a worker has one child running at a time.
        pclose(pipe);
    }
    return output;
}

// The chart: wave reached against run number, one line per percentile, the boss waves
// marked across. Drawn as a scene of interface elements, so the game's own renderer
// writes it.
void BuildChart(engine::Scene& scene, const BalanceTable& table, const GameData& data,
                const std::string& caption) {
    constexpr Color kBack{0.02f, 0.03f, 0.07f, 1.0f};
    constexpr Color kAxis{0.6f, 0.7f, 0.85f, 1.0f};
    constexpr Color kGrid{0.25f, 0.3f, 0.4f, 0.6f};
    constexpr Color kText{0.8f, 0.95f, 1.0f, 1.0f};
    constexpr std::array<Color, 5> kLines{
        Color{1.0f, 0.3f, 0.35f, 1.0f}, Color{1.0f, 0.65f, 0.25f, 1.0f},
        Color{0.3f, 1.0f, 0.5f, 1.0f}, Color{0.25f, 0.9f, 1.0f, 1.0f},
        Color{0.8f, 0.45f, 1.0f, 1.0f}};
    constexpr std::array<const char*, 5> kLineNames{"10%", "25%", "MEDIAN", "75%", "90%"};
    // The plot covers x 150 to 1010 and y 380 to 1580, which leaves room above for the titles and
    // below for the tick labels and the legend.
    constexpr float kLeft = 150.0f;
    constexpr float kBottom = 380.0f;
    constexpr float kWidth = 860.0f;
    constexpr float kHeight = 1200.0f;

    // Chart coordinates are pixels from the bottom left; elements are placed by centre.
    auto C = [](float px, float py) { return engine::Vector2{px - 540.0f, py - 960.0f}; };
    scene.Build([&] {
        engine::GameObject& canvas = ui::Canvas(scene, "ChartCanvas", 0);
        ui::Panel(scene, canvas, "Backdrop", AnchorPreset::Stretch, {}, {}, kBack);
        ui::Label(scene, canvas, "ChartTitle", AnchorPreset::Center, C(540, 1800), {1040, 90},
                  "WAVE REACHED BY RUN", 64, kText);
        ui::Label(scene, canvas, "ChartCaption", AnchorPreset::Center, C(540, 1720), {1040, 60},
                  caption, 34, kAxis);

        const int runs = static_cast<int>(table.rows.size());
        // Held to at least 1, since y divides by it.
        const auto waves = static_cast<float>(std::max<std::size_t>(data.waves.waves.size(), 1));
        // Spreads the runs over the full width: with 41 runs, run 1 is at 150, run 21 at 580 and
        // run 41 at 1010. A single run is put in the middle, which also avoids dividing by zero.
        auto x = [&](float run) {
            return kLeft + kWidth * (runs > 1 ? (run - 1.0f) / static_cast<float>(runs - 1) : 0.5f);
        };
        // With 30 waves, wave 15 is at 380 + 1200 * 0.5 = 980. The clamp keeps a value outside the
        // range on the plot's edge.
        auto y = [&](float wave) {
            return kBottom + kHeight * std::clamp(wave / waves, 0.0f, 1.0f);
        };
        auto dot = [&](const std::string& name, float px, float py, float size, Color c) {
            ui::Panel(scene, canvas, name, AnchorPreset::Center, C(px, py), {size, size}, c);
        };

        // Grid and axes.
        for (int w = 0; w <= static_cast<int>(waves); w += 5) {
            const float py = y(static_cast<float>(w));
            ui::Panel(scene, canvas, "GridWave" + std::to_string(w), AnchorPreset::Center,
                      C(kLeft + kWidth * 0.5f, py), {kWidth, 2}, kGrid);
            ui::Label(scene, canvas, "WaveTick" + std::to_string(w), AnchorPreset::Center,
                      C(kLeft - 60, py), {100, 50}, std::to_string(w), 34, kAxis,
                      TextAnchor::MiddleRight);
        }
        // Keeps the run labels few enough to read: 50 runs give a step of 6 and labels at 1, 7 and
        // so on to 49. Below 8 runs the division gives 0, and without the floor of 1 the loop
        // would not end.
        const int step = std::max(1, runs / 8);
        for (int r = 1; r <= runs; r += step) {
            ui::Label(scene, canvas, "RunTick" + std::to_string(r), AnchorPreset::Center,
                      C(x(static_cast<float>(r)), kBottom - 40), {100, 50}, std::to_string(r), 34,
                      kAxis);
        }
        ui::Panel(scene, canvas, "AxisX", AnchorPreset::Center, C(kLeft + kWidth * 0.5f, kBottom),
                  {kWidth, 4}, kAxis);
        ui::Panel(scene, canvas, "AxisY", AnchorPreset::Center, C(kLeft, kBottom + kHeight * 0.5f),
                  {4, kHeight}, kAxis);
        ui::Label(scene, canvas, "AxisXName", AnchorPreset::Center, C(540, kBottom - 100),
                  {600, 50}, "RUN NUMBER", 38, kText);
        ui::Label(scene, canvas, "AxisYName", AnchorPreset::Center, C(90, kBottom + kHeight + 50),
                  {200, 50}, "WAVE", 38, kText);

        // The boss waves (1-based), where beating the boss puts a run past the line.
        for (std::size_t i = 0; i < data.waves.waves.size(); ++i) {
            if (!data.waves.waves[i].bossWave) {
                continue;
            }
            const float py = y(static_cast<float>(i + 1));
            // Marks of 10 pixels every 24 leave gaps of 14, so the boss line looks dotted beside
            // the solid grid lines.
            for (float px = kLeft; px < kLeft + kWidth; px += 24.0f) {
                dot("BossLine" + std::to_string(i), px + 6, py, 10,
                    Color{1.0f, 0.85f, 0.25f, 0.7f});
            }
            const std::string name(BossTag(data.waves.waves[i].bosses));
            ui::Label(scene, canvas, "BossName" + std::to_string(i), AnchorPreset::Center,
                      C(kLeft + kWidth - 130, py + 28), {260, 44}, name, 32,
                      Color{1.0f, 0.85f, 0.25f, 1.0f});
        }

        // One line per percentile, dots every few pixels between the runs' points.
        for (std::size_t line = 0; line < kLines.size(); ++line) {
            // Index 2 is the median, drawn thicker than the other lines. The same index picks the
            // colour, the name and the value in row.wave, so all of them must keep one order.
            const float size = line == 2 ? 12.0f : 8.0f;
            for (int r = 0; r < runs; ++r) {
                const auto& row = table.rows[static_cast<std::size_t>(r)];
                const float x0 = x(static_cast<float>(r + 1));
                const float y0 = y(static_cast<float>(row.wave[line]));
                dot("Point" + std::to_string(line) + "_" + std::to_string(r), x0, y0, size * 1.6f,
                    kLines[line]);
                // The last run has no next point to be joined to.
                if (r + 1 >= runs) {
                    continue;
                }
                const float x1 = x(static_cast<float>(r + 2));
                const float y1 =
                    y(static_cast<float>(table.rows[static_cast<std::size_t>(r) + 1].wave[line]));
                const float length = std::hypot(x1 - x0, y1 - y0);
                // Places dots about 6 pixels apart, closer than their own size, so they merge into
                // a line: a length of 60 gives 10 steps and 9 dots. The two ends are left out
                // because they are drawn as points, and a length under 12 gets no dots between.
                const int steps = std::max(1, static_cast<int>(length / 6.0f));
                for (int s = 1; s < steps; ++s) {
                    const float t = static_cast<float>(s) / static_cast<float>(steps);
                    dot("Line" + std::to_string(line), x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, size,
                        kLines[line]);
                }
            }
            ui::Panel(scene, canvas, std::string("LegendMark") + kLineNames[line],
                      AnchorPreset::Center, C(120.0f + 200.0f * static_cast<float>(line), 180),
                      {50, 14}, kLines[line]);
            ui::Label(scene, canvas, std::string("Legend") + kLineNames[line], AnchorPreset::Center,
                      C(120.0f + 200.0f * static_cast<float>(line), 130), {190, 50},
                      kLineNames[line], 32, kLines[line]);
        }
    });
}

}  // namespace

int RunBalance(const Options& o, const GameData& data) {
    std::error_code ec;
    // This Linux link names the running executable however it was started, so the children run the
    // same build.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "dashfall: balance: cannot find this program (%s)\n",
                     ec.message().c_str());
        return 2;
    }
    const int careers = o.balanceSeeds;
    const int runs = o.careerRuns;
    // More threads than careers would find no work. The clamp needs careers to be at least 1, as
    // its upper bound may not lie below its lower one.
    const int jobs = std::clamp(o.balanceJobs, 1, careers);
    // Room for long runs: a run that wins takes some ten minutes of game time.
    const std::int64_t frames = o.frames.value_or(static_cast<std::int64_t>(runs) * 60 * 60 * 12);
    // The options shared by the children. Each keeps its save in memory, so children running side
    // by side do not compete for one store file.
    std::string common = " --headless --bot " + std::string(BotLevelName(o.botLevel)) +
                         " --career " + std::to_string(runs) + " --store :memory: --frames " +
                         std::to_string(frames);
    if (!o.dataDir.empty()) {
        common += " --data " + ShellWord(o.dataDir);
    }

    // Sized in full before the threads start, so each thread writes to elements of its own without
    // a lock and the vector never moves.
    std::vector<std::vector<CareerRun>> results(static_cast<std::size_t>(careers));
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex printing;
    auto worker = [&] {
        // The atomic increment hands each career number to one worker; a worker stops when it
        // draws a number past the last.
        for (int i = next++; i < careers; i = next++) {
            // A given seed of 100 makes careers use 100, 101, 102 and so on; without one they use
            // 1, 2, 3, so the default set of seeds is fixed too.
            const std::uint64_t seed = o.seedGiven ? o.seed + static_cast<std::uint64_t>(i)
                                                   : static_cast<std::uint64_t>(i) + 1;
            // Runs at a lower priority to leave the machine usable, and drops the child's error
            // output so it does not mix with the progress lines.
            const std::string command = "nice -n 10 " + ShellWord(self.string()) + common +
                                        " --seed " + std::to_string(seed) + " 2>/dev/null";
            results[static_cast<std::size_t>(i)] = ParseCareerLines(RunChild(command));
            // Taken only after the child has finished, so it does not hold up other runs. Raising
            // done under the lock keeps the printed counts in order.
            const std::lock_guard<std::mutex> lock(printing);
            std::fprintf(stderr, "balance: career %d of %d done (%zu runs)\n", ++done, careers,
                         results[static_cast<std::size_t>(i)].size());
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j) {
        pool.emplace_back(worker);
    }
    // The results may be read only after all the threads are joined.
    for (std::thread& t : pool) {
        t.join();
    }

    const BalanceTable table = BalanceTable::From(results);
    std::printf("%d careers of %d runs, bot %s\n%s", careers, runs, BotLevelName(o.botLevel),
                table.Text().c_str());
    // With no rows there is nothing to draw, so this ends with code 1 before the chart's engine is
    // set up.
    if (table.rows.empty()) {
        std::fprintf(stderr, "dashfall: balance: no career reported a run\n");
        return 1;
    }

    const std::string chart = o.chartFile.empty() ? std::string("balance.png") : o.chartFile;
    // Drawing the chart works on a store in memory and touches no save file.
    engine::MemoryStore store;
    engine::Services::InstallStore(&store);
    engine::Services::InstallDefaults();
    std::string level = BotLevelName(o.botLevel);
    for (char& c : level) {
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string caption = std::to_string(careers) + " CAREERS OF " + std::to_string(runs) +
                                " RUNS, " + level + " BOT, PERCENTILES";
    // The builder holds references to locals of this function, so the scene must be built before
    // it returns.
    engine::SceneManager::SetSceneList({engine::SceneEntry{
        "balance", [&](engine::Scene& s) { BuildChart(s, table, data, caption); }}});
    int exitCode = 0;
    {
        engine::Engine engine;
        engine.LoadFirstScene(0);
        engine.Tick(1.0 / 60.0);
        std::string error;
        // A build without a window fails here and ends with code 2, but the table has been printed
        // by then.
        if (!WriteScreenshot(engine, chart, error)) {
            std::fprintf(stderr, "dashfall: balance: chart: %s\n", error.c_str());
            exitCode = 2;
        } else {
            std::printf("chart written to %s\n", chart.c_str());
        }
    }
    // Run after the engine's block has closed and while store, whose address was installed, still
    // exists.
    engine::Services::Reset();
    return exitCode;
}

}  // namespace dashfall
