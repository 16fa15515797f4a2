/*
 * Turns the argument list into an Options value in one pass from left to right, and stops with a
 * UsageError at the first bad argument. A leading subcommand sets its own defaults before the
 * pass, so options after it override them. Numbers go through two strict parsers that accept a
 * text only when it is used up to its last character, and user text is escaped and shortened
 * before a message echoes it.
 */
#include "app/lib/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace dashfall {

namespace {

// Control characters would break the one-line message (or the terminal); a value may
// also be a whole file's worth.
std::string Escaped(const std::string& text) {
    // The limit counts input bytes before escaping: 256 control characters come out as 1024
    // characters, plus the dots.
    constexpr std::size_t kMostShown = 256;
    std::string out;
    const std::size_t end = std::min(text.size(), kMostShown);
    for (std::size_t i = 0; i < end; ++i) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed, and
        // would count as below 0x20. As it is, bytes from 0x80 up pass through unchanged.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (end < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace

std::string Quoted(const std::string& text) {
    return "'" + Escaped(text) + "'";
}

namespace {

// from_chars ignores the locale and takes neither leading spaces nor a plus sign, so " 5" and "+5"
// are refused. A number too large for T comes back as an error code, and "12x" fails because ptr
// stops at the x. For an unsigned T a minus sign is refused as well, so "--seed -1" cannot wrap to
// a huge seed.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        throw UsageError(option + ": " + Quoted(text) + " is not a valid number");
    }
    return value;
}

// stod throws both for text without a number and for one out of range; either way `used` is 0 and
// the shared check below reports it. It reads "inf" and "nan" without complaint, hence the
// isfinite test, and an empty text needs its own test because 0 used characters would match its
// size.
double ParseDouble(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    double v = 0.0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || !std::isfinite(v)) {
        throw UsageError(option + ": " + Quoted(text) + " is not a valid number");
    }
    return v;
}

// The first '=' ends the key and the first ':' after it ends the kind, so a string value may hold
// more of both: "name=string:a:b=c" gives the key "name" and the value "a:b=c". A string value may
// be empty; an empty int or float is refused by its parser.
PresetValue ParsePreset(const std::string& text) {
    const auto eq = text.find('=');
    const auto colon = eq == std::string::npos ? std::string::npos : text.find(':', eq);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
        throw UsageError("--set: " + Quoted(text) +
                         " is not KEY=int:V, KEY=float:V or KEY=string:V");
    }
    PresetValue p;
    p.key = text.substr(0, eq);
    // For "k=int:5", eq is 1 and colon is 5: the kind is the 5 - 1 - 1 = 3 characters from index
    // 2, and the value starts at index 6.
    const std::string kind = text.substr(eq + 1, colon - eq - 1);
    const std::string value = text.substr(colon + 1);
    const std::string option = "--set " + Escaped(p.key);
    if (kind == "int") {
        p.kind = PresetValue::Kind::Int;
        p.intValue = ParseNumber<std::int32_t>(option, value);
    } else if (kind == "float") {
        p.kind = PresetValue::Kind::Float;
        const double d = ParseDouble(option, value);
        // 1e39 is a fine double but no float: stored it would read back as infinity.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
            throw UsageError(option + ": " + Quoted(value) + " is beyond what a float holds");
        }
        p.floatValue = static_cast<float>(d);
    } else if (kind == "string") {
        p.kind = PresetValue::Kind::String;
        p.stringValue = value;
    } else {
        throw UsageError(option + ": unknown kind " + Quoted(kind) + " (int, float or string)");
    }
    return p;
}

}  // namespace

// A subcommand counts only as the first argument; further along, unless an option takes it as its
// value, the word ends in the unknown-option error. When an option is repeated the last value
// wins, except for --set, whose presets add up in the order given.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "reminders") {
        o.command = Options::Command::Reminders;
        i = 1;
    } else if (!args.empty() && args[0] == "balance") {
        o.command = Options::Command::Balance;
        // Set before the loop so that --seeds, --runs and --bot can still replace them. The
        // default for --jobs stands in Options instead.
        o.balanceSeeds = 50;
        o.careerRuns = 40;
        o.botLevel = BotLevel::Casual;
        i = 1;
    }
    // Moves i on to the value, so the loop's own ++i then reaches the next option. The next
    // argument is taken as it stands, even one that begins with dashes: "--store --headless" sets
    // the store path to "--headless".
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) {
            throw UsageError(option + ": missing value");
        }
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // The pass goes on after this, so a bad option behind --help still throws, and of
            // --help and --version the later one decides the command.
            o.command = Options::Command::Help;
        } else if (a == "--version") {
            o.command = Options::Command::Version;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--bot") {
            const std::string level = value(a);
            const auto parsed = BotLevelFromName(level);
            if (!parsed) {
                throw UsageError("--bot: " + Quoted(level) +
                                 " is not one of novice, casual, expert");
            }
            // Naming a level switches the bot on. --autoplay leaves botLevel alone, so the two may
            // come in either order.
            o.autoplay = true;
            o.botLevel = *parsed;
        } else if (a == "--dt") {
            o.dt = ParseDouble(a, value(a));
            // A NaN would slip through both comparisons, but ParseDouble has already refused it.
            if (o.dt <= 0.0 || o.dt > 1.0) {
                throw UsageError("--dt: must be above 0 and at most 1 second");
            }
        } else if (a == "--frames") {
            o.frames = ParseNumber<std::int64_t>(a, value(a));
            if (*o.frames < 0) {
                throw UsageError("--frames: must not be negative");
            }
        } else if (a == "--seed") {
            o.seed = ParseNumber<std::uint64_t>(a, value(a));
            // Kept apart from the value, because 0 is a valid seed as well as the default.
            o.seedGiven = true;
        } else if (a == "--scene") {
            o.scene = value(a);
        } else if (a == "--store") {
            o.storePath = value(a);
        } else if (a == "--set") {
            o.presets.push_back(ParsePreset(value(a)));
        } else if (a == "--input") {
            o.inputFile = value(a);
        } else if (a == "--record") {
            o.recordFile = value(a);
        } else if (a == "--dump") {
            o.dumpFile = value(a);
        } else if (a == "--events") {
            o.eventsFile = value(a);
        } else if (a == "--screenshot") {
            o.screenshotFile = value(a);
        } else if (a == "--ads") {
            o.adsMode = value(a);
            if (o.adsMode != "ready" && o.adsMode != "slow" && o.adsMode != "fail" &&
                o.adsMode != "none" && o.adsMode != "flaky") {
                throw UsageError("--ads: " + Quoted(o.adsMode) +
                                 " is not one of ready, slow, fail, none, flaky");
            }
        } else if (a == "--clock-offset-days") {
            // Fractions and negative values are accepted, so the clock can also go back.
            o.clockOffsetDays = ParseDouble(a, value(a));
        } else if (a == "--start-wave") {
            o.startWave = ParseNumber<std::int32_t>(a, value(a));
            if (*o.startWave < 1) {
                throw UsageError("--start-wave: must be 1 or more");
            }
        } else if (a == "--soak") {
            o.soak = true;
        } else if (a == "--data") {
            o.dataDir = value(a);
        } else if (a == "--career" || a == "--runs") {
            // A career past a few hundred runs is a mistake, not a measurement.
            o.careerRuns = ParseNumber<int>(a, value(a));
            if (o.careerRuns < 1 || o.careerRuns > 1000) {
                throw UsageError(a + ": must be from 1 to 1000 runs");
            }
            // A career needs the bot, so --autoplay is implied. The skill level is not touched: it
            // stays casual under balance and expert elsewhere unless --bot says otherwise.
            o.autoplay = true;
        } else if (a == "--seeds" && o.command == Options::Command::Balance) {
            // The command is part of the condition, so outside balance this option falls through
            // to the unknown-option error, as do --jobs and --chart below.
            o.balanceSeeds = ParseNumber<int>(a, value(a));
            if (o.balanceSeeds < 1 || o.balanceSeeds > 10000) {
                throw UsageError("--seeds: must be from 1 to 10000 careers");
            }
        } else if (a == "--jobs" && o.command == Options::Command::Balance) {
            o.balanceJobs = ParseNumber<int>(a, value(a));
            if (o.balanceJobs < 1 || o.balanceJobs > 64) {
                throw UsageError("--jobs: must be from 1 to 64");
            }
        } else if (a == "--chart" && o.command == Options::Command::Balance) {
            o.chartFile = value(a);
        } else {
            throw UsageError("unknown option " + Quoted(a) + " (see --help)");
        }
    }
    return o;
}

// This text is written by hand, apart from the parser, so a new option or a changed default has to
// be entered here too. The 50 runs of 40 quoted for balance are set in ParseCommandLine, the 6
// processes in Options.
std::string UsageText() {
    return R"(usage: dashfall [options]
       dashfall reminders [--store PATH]
       dashfall balance [--seeds N] [--runs M] [--jobs J] [--chart FILE] [--bot LEVEL]

  (no options)            play in a window
  --headless              no window and no audio; frames as fast as possible
  --fullscreen            start in full screen (F11 toggles)
  --autoplay              the bot plays, through the same touch input as a person
  --bot LEVEL             the bot plays at this skill: novice, casual or expert
                          (--autoplay alone is expert)
  --dt SECONDS            frame delta of headless runs (default 1/60)
  --frames N              stop after N frames
  --seed N                seed every random draw
  --scene NAME            start in this scene (splash, preload, menu, run, toolkit)
  --store PATH            the save database (:memory: keeps nothing)
  --set KEY=int:V|float:V|string:V   write a saved value before the first frame
  --input FILE            scripted input (JSON lines)
  --record FILE           write this session's input in the same format
  --dump FILE             a JSON snapshot at the end
  --events FILE           analytics events as JSON lines
  --screenshot FILE       write the last frame as a PNG (also headless)
  --ads MODE              ready, slow, fail, none or flaky
  --clock-offset-days D   move the clock by D days
  --data DIR              the tuning data folder
  --start-wave N          start every run at wave N (1-based), as a checkpoint does
  --soak                  check the run's invariants every frame; play on through game
                          overs and continues to the final screen (or --frames)
  --career N              the bot plays N runs, buying upgrades and checkpoints between them,
                          and prints one line per run
  --verbose               also print the debug log (service messages) on the console
  --version               print the version

  balance: plays N bot careers of M runs (default 50 of 40, bot casual) in at most J
  processes at once (default 6), prints per run the median and spread of the wave
  reached, Data earned and upgrade levels, and the careers that have beaten each boss,
  and writes the chart (default balance.png)
)";
}

}  // namespace dashfall
