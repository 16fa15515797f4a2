#pragma once

#include "app/lib/BotSkill.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dashfall {

/// A value written into the store before the first frame (`--set KEY=int:5`).
struct PresetValue {
    enum class Kind { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

/// Everything the command line can say.
struct Options {
    enum class Command { Play, Reminders, Balance, Help, Version };
    Command command = Command::Play;

    bool headless = false;
    bool fullscreen = false;
    bool autoplay = false;
    BotLevel botLevel = BotLevel::Expert;
    /// Also print the debug log's lines (service messages) on the console.
    bool verbose = false;
    double dt = 1.0 / 60.0;
    std::optional<std::int64_t> frames;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    std::string storePath;  // empty: the default profile
    std::vector<PresetValue> presets;
    std::string inputFile;
    std::string recordFile;
    std::string dumpFile;
    std::string eventsFile;
    std::string screenshotFile;
    std::string adsMode;  // empty: the default for the mode
    double clockOffsetDays = 0.0;
    std::string dataDir;  // empty: the built-in data folder
    /// Every run of the session starts at this 1-based wave, as a checkpoint start does.
    std::optional<std::int32_t> startWave;
    /// Soak runs: check the run's invariants after every frame, and play on through game
    /// overs and continues until the final screen opens.
    bool soak = false;
    /// The bot plays a career of this many runs, shopping in the menu between them; the
    /// session ends after the last (0: no career).
    int careerRuns = 0;
    /// `dashfall balance`: careers played, at most this many at once, and the chart file.
    int balanceSeeds = 0;
    int balanceJobs = 6;
    std::string chartFile;
};

/// A bad command line: the message names the option.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses argv (without the program name). Throws UsageError.
Options ParseCommandLine(const std::vector<std::string>& args);

/// A value as a message echoes it: in single quotes, control characters as \xNN, and
/// cut short past 256 bytes, so the message stays one short line.
std::string Quoted(const std::string& text);

/// The help text printed by `--help`.
std::string UsageText();

}  // namespace dashfall
