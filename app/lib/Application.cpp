/*
 * Turns parsed options into one run of the program and its exit code. RunApplication answers help,
 * version and reminders at once, checks the input script and game data, hands balance off, then
 * opens the store and installs pointers to the services. The headless loop and the window share
 * one beforeFrame step, which feeds input, lets the bot act and pumps the ads. The services are
 * locals of RunApplication, so the engine lives in an inner block and is destroyed before them,
 * with Services::Reset called last.
 */
#include "app/lib/Application.h"

#include "app/lib/AppInfo.h"
#include "app/lib/BalanceReport.h"
#include "app/lib/Bot.h"
#include "app/lib/Frontend.h"
#include "app/lib/InputScript.h"
#include "app/lib/Snapshot.h"
#include "app/lib/SoakCheck.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/desktop/AdsConfig.h"
#include "platform/desktop/FileAnalytics.h"
#include "platform/desktop/LocalAdvertising.h"
#include "platform/desktop/SqliteStore.h"
#include "platform/desktop/StartMarks.h"
#include "platform/desktop/StoreError.h"
#include "platform/desktop/StorePaths.h"
#include "platform/desktop/StoredNotifications.h"
#include "platform/desktop/SystemClock.h"
#include "platform/desktop/XdgLinkOpener.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "run/GameData.h"
#include "run/Player.h"
#include "run/SaveKeys.h"
#include "run/SceneList.h"
#include "run/SpawnController.h"
#include "toolkit/DebugLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace dashfall {
namespace {

/// The platform's debug log for one session: lines appended to debug.log beside the save
/// (none for a save in memory), echoed on the console only when asked.
class DebugLogSink {
public:
    DebugLogSink(const std::string& storePath, bool echo) {
        if (storePath != ":memory:") {
            // The log's folder is taken from the store path: saves/game.db logs to
            // saves/debug.log, while a bare game.db has no parent path and logs to the working
            // directory.
            const std::filesystem::path dir = std::filesystem::path(storePath).parent_path();
            m_File.open(dir.empty() ? "debug.log" : (dir / "debug.log").string(), std::ios::app);
        }
        // The sink keeps a pointer to this object, so copying is deleted and the destructor has to
        // clear the sink while m_File is still alive.
        Talbrook::DebugLog::SetSink(
            [this, echo](Talbrook::DebugLog::Level level, std::string_view line) {
                const char* prefix = level == Talbrook::DebugLog::Level::Error ? "error: " : "";
                // For a store in memory the file is never opened: the first write fails and sets
                // the stream's error state, and later lines are skipped by this test. A file that
                // could not be opened drops its lines in the same way.
                if (m_File) {
                    m_File << prefix << line << '\n';
                }
                if (echo) {
                    // The precision argument limits the print to the view's length, since a
                    // string_view need not end in a null character.
                    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()),
                                 line.data());
                }
            });
    }
    ~DebugLogSink() { Talbrook::DebugLog::SetSink({}); }
    DebugLogSink(const DebugLogSink&) = delete;
    DebugLogSink& operator=(const DebugLogSink&) = delete;

private:
    std::ofstream m_File;
};

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and would then read as empty text, so folders
    // are turned away first.
    if (std::filesystem::is_directory(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open needs no test of its own: the stream stays failed through the write and gives
    // false here.
    return static_cast<bool>(out);
}

std::string DataDir(const Options& o) {
    return o.dataDir.empty() ? std::string(DASHFALL_DATA_DIR) : o.dataDir;
}

// Takes off the tick count of the Unix epoch and divides down to whole seconds, so kUnixEpochTicks
// itself prints as 1970-01-01 00:00:00 UTC.
std::string FormatTicks(std::int64_t ticks) {
    const std::int64_t unixSeconds = (ticks - engine::kUnixEpochTicks) / engine::kTicksPerSecond;
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

// Only lists: nothing is cancelled here, so a due reminder still comes up at the next windowed
// start.
int ListReminders(const Options& o) {
    const std::string path =
        o.storePath.empty() ? engine::StorePaths::DefaultStorePath() : o.storePath;
    engine::SqliteStore store(path);
    engine::SystemClock clock(o.clockOffsetDays);
    engine::StoredNotifications reminders(store, clock);
    // The time is read once and used for both lists, so they are split at the same moment.
    const std::int64_t now = clock.UtcNowTicks();
    const auto due = reminders.Due(now);
    const auto pending = reminders.Pending(now);
    std::printf("%zu due, %zu pending (now %s)\n", due.size(), pending.size(),
                FormatTicks(now).c_str());
    for (const auto* list : {&due, &pending}) {
        for (const auto& r : *list) {
            std::printf("%s  #%d  %s  %s — %s\n", list == &due ? "due    " : "pending",
                        r.notification.id, FormatTicks(r.dueTicks).c_str(),
                        r.notification.title.c_str(), r.notification.message.c_str());
        }
    }
    return 0;
}

// The desktop has no notification tray: reminders that fell due while the game was
// closed are shown when it starts, once each.
std::vector<std::string> ShowDueReminders(engine::StoredNotifications& reminders,
                                          const engine::Clock& clock) {
    std::vector<std::string> shown;
    for (const auto& r : reminders.Due(clock.UtcNowTicks())) {
        std::printf("Reminder: %s %s\n", r.notification.title.c_str(),
                    r.notification.message.c_str());
        shown.push_back(r.notification.title + " " + r.notification.message);
        // Cancelled only after the text has been printed and kept in shown; this call is what
        // stops the reminder from coming up again at the next start.
        reminders.Cancel(r.notification.id);
    }
    std::fflush(stdout);
    return shown;
}

// Writes through the installed store, so it must run after Services::Install. RunApplication calls
// it before the first scene loads, so scenes find the presets in place.
void WritePresets(const Options& o) {
    auto& store = engine::Services::Store();
    for (const PresetValue& p : o.presets) {
        switch (p.kind) {
            case PresetValue::Kind::Int:
                store.SetInt(p.key, p.intValue);
                break;
            case PresetValue::Kind::Float:
                store.SetFloat(p.key, p.floatValue);
                break;
            case PresetValue::Kind::String:
                store.SetString(p.key, p.stringValue);
                break;
        }
    }
}

// The menu clears the saved start wave as it opens, so the checkpoint start is set
// right before each run scene is built.
void StartRunsAtWave(std::int32_t wave) {
    // Works on a copy of the installed list and sets it back whole, so InstallSceneList must have
    // run before.
    std::vector<engine::SceneEntry> list = engine::SceneManager::SceneList();
    for (engine::SceneEntry& entry : list) {
        if (entry.name != "run") {
            continue;
        }
        // The old builder is moved into the new one, which sets the two start values and then
        // calls it. This happens at each build of the scene, so a second run in the same session
        // starts at the wave as well.
        entry.build = [wave, build = std::move(entry.build)](engine::Scene& scene) {
            SaveKeys::ButtonInfoStartWave.Set(wave);
            SpawnController::StartFromWaveX = true;
            build(scene);
        };
    }
    engine::SceneManager::SetSceneList(std::move(list));
}

// The clock's count differs from start to start, so sessions without a given seed draw different
// numbers.
std::uint64_t DefaultSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

int RunApplication(const Options& o) {
    if (o.command == Options::Command::Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.command == Options::Command::Version) {
        std::printf("dashfall %s\n", AppVersion());
        return 0;
    }
    if (o.command == Options::Command::Reminders) {
        return ListReminders(o);
    }

    // Files named on the command line are checked before anything starts.
    std::vector<InputEvent> script;
    if (!o.inputFile.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(o.inputFile, ec)) {
            std::fprintf(stderr, "dashfall: --input: %s is a folder, not an input file\n",
                         Quoted(o.inputFile).c_str());
            return 2;
        }
        const auto text = ReadFile(o.inputFile);
        if (!text) {
            std::fprintf(stderr, "dashfall: --input: cannot read %s\n",
                         Quoted(o.inputFile).c_str());
            return 2;
        }
        script = ParseInputScript(o.inputFile, *text);  // throws InputScriptError
    }
    const std::string dataDir = DataDir(o);
    // Only a folder named in the options is tested here; the built-in one is left to the load
    // below.
    if (std::error_code ec; !o.dataDir.empty() && !std::filesystem::is_directory(o.dataDir, ec)) {
        std::fprintf(stderr,
                     "dashfall: --data: %s is not a folder (it must hold player.json and the "
                     "other data files)\n",
                     Quoted(o.dataDir).c_str());
        return 2;
    }
    // GameData asks for its files by relative name; the callback adds the data folder and gives
    // back the text, or nullopt for a file that cannot be read.
    GameDataLoadResult loaded =
        GameData::Load([&](const std::string& rel) { return ReadFile(dataDir + "/" + rel); });
    if (!loaded.data) {
        std::fprintf(stderr, "dashfall: %s\n", loaded.error.c_str());
        return 2;
    }
    // Balance leaves before the store is opened, so it takes no hold on the player's save.
    if (o.command == Options::Command::Balance) {
        return RunBalance(o, *loaded.data);
    }
    engine::StartMarks::Mark("data");
    const engine::AdsConfig adsConfig = engine::AdsConfig::Load(dataDir + "/ads.json");

    const bool headless = o.headless;
    engine::Random::InitState(o.seedGiven ? o.seed : DefaultSeed());

    // Services.
    const std::string storePath =
        o.storePath.empty() ? engine::StorePaths::DefaultStorePath() : o.storePath;
    engine::SqliteStore store(storePath);  // throws StoreLockedError / StoreError
    // Service messages go to the debug log beside the save; --verbose also prints them.
    DebugLogSink debugLog(storePath, o.verbose);
    engine::SystemClock clock(o.clockOffsetDays);
    // Held by pointer so that the constructor can run inside the try block while the object
    // outlives it.
    std::unique_ptr<engine::FileAnalytics> analyticsFile;
    try {
        analyticsFile = std::make_unique<engine::FileAnalytics>(storePath, o.eventsFile, [] {
            return static_cast<long long>(engine::Time::FrameCount());
        });
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "dashfall: --events: %s\n", e.what());
        return 2;
    }
    engine::FileAnalytics& analytics = *analyticsFile;
    // With no mode given, a headless run gets "ready" and a window gets "slow". The parsed result
    // is dereferenced at once, so adsMode must hold a valid name by this point.
    std::string adsModeName = o.adsMode.empty() ? (headless ? "ready" : "slow") : o.adsMode;
    engine::LocalAdvertising ads(*engine::ParseAdMode(adsModeName), adsConfig,
                                 o.seedGiven ? o.seed : 1);
    engine::StoredNotifications reminders(store, clock);
    // A window hands store links to the system's opener; a headless run only records them.
    engine::RecordingLinkOpener recordedLinks;
    engine::XdgLinkOpener systemLinks;
    // The cast gives both branches the type LinkOpener&; the two openers are different classes and
    // the conditional would not compile without it.
    engine::LinkOpener& links =
        headless ? static_cast<engine::LinkOpener&>(recordedLinks) : systemLinks;
    engine::Services::Install(&store, &clock, &analytics, &ads, &reminders, &links);
    engine::StartMarks::Mark("services");
    std::vector<std::string> notices;
    // A headless run leaves due reminders in the store for a later windowed start.
    if (!headless) {
        notices = ShowDueReminders(reminders, clock);
    }

    // Sounds and music are listed with their lengths; their samples are made only once
    // something mixes them (the window's audio device), so a headless run makes none.
    engine::Synth::AddAll(engine::AudioSource::Library());

    // The limit depends on the loaded data, so it can only be tested after the load: with 30
    // waves, 30 is accepted and 31 ends with code 2.
    if (o.startWave && *o.startWave > static_cast<std::int32_t>(loaded.data->waves.waves.size())) {
        std::fprintf(stderr, "dashfall: --start-wave: the run has %zu waves\n",
                     loaded.data->waves.waves.size());
        return 2;
    }
    InstallSceneList(*loaded.data);
    if (o.startWave) {
        StartRunsAtWave(*o.startWave);
    }
    WritePresets(o);

    int exitCode = 0;
    {
        engine::Engine engine;
        // Without a named scene, build index 0 is loaded; a negative index marks an unknown name.
        int first = 0;
        if (!o.scene.empty()) {
            first = engine::SceneManager::BuildIndexOf(o.scene);
            if (first < 0) {
                std::fprintf(
                    stderr,
                    "dashfall: --scene: no scene named %s (splash, preload, menu, run, toolkit)\n",
                    Quoted(o.scene).c_str());
                return 2;
            }
        }
        InputFeed feed(engine.InputRaw());
        feed.SetScript(std::move(script));
        // The recording is opened before the first scene loads, so an unwritable path stops the
        // program before any play.
        if (!o.recordFile.empty() && !feed.OpenRecording(o.recordFile)) {
            std::fprintf(stderr, "dashfall: --record: cannot write %s\n",
                         Quoted(o.recordFile).c_str());
            return 2;
        }
        // The bot draws from its own stream, so its skill never shifts the game's draws.
        Bot bot(BotSkill::For(o.botLevel), o.seedGiven ? o.seed : 1, o.careerRuns > 0);
        engine.LoadFirstScene(first);
        engine::StartMarks::Mark("scene");

        auto beforeFrame = [&] {
            // This step runs ahead of the tick, so the frame being prepared is one past the
            // current count: at a count of 41 the feed is set to frame 42 and the script's events
            // for 42 are applied.
            const std::int64_t frame = engine::Time::FrameCount() + 1;
            feed.SetFrame(frame);
            feed.ApplyScript(frame);
            // The bot acts through the same feed, after the script's events of that frame.
            if (o.autoplay) {
                bot.Think(feed);
            }
            ads.Pump(engine::Time::RealTimeAsDouble());
        };

        if (headless) {
            // A career ends with its last run; the frame cap is only a safety net.
            const std::int64_t frames = o.frames.value_or(
                o.careerRuns > 0 ? static_cast<std::int64_t>(o.careerRuns) * 60 * 60 * 12 : 3600);
            std::size_t careerLines = 0;
            SoakCheck check;
            for (std::int64_t i = 0; i < frames; ++i) {
                beforeFrame();
                // Game time moves by the fixed o.dt per pass, whatever the real time, so the loop
                // runs as fast as the machine allows.
                engine.Tick(o.dt);
                // A window does this in its frame-end hook; here it is called by hand so that
                // voices still end on time.
                engine::Mixer::Main().Update(o.dt);
                if (o.soak) {
                    const std::string broken = check.AfterFrame();
                    // An empty string means the frame passed. A broken check leaves at once with
                    // code 3, which nothing else here returns, and the summary, dump and
                    // screenshot below are not reached.
                    if (!broken.empty()) {
                        std::fprintf(stderr, "dashfall: soak: frame %lld: %s\n",
                                     static_cast<long long>(engine::Time::FrameCount()),
                                     broken.c_str());
                        return 3;
                    }
                    // On through game overs and continues, to the final screen.
                    if (check.ReachedFinalScreen()) {
                        break;
                    }
                }
                // careerLines counts the runs already printed, so each finished run is printed
                // once, soon after it ends. The balance command reads these lines from its child
                // processes.
                const auto& runs = bot.Career().Runs();
                for (; careerLines < runs.size(); ++careerLines) {
                    std::printf("%s\n", BotCareer::Line(runs[careerLines]).c_str());
                }
                // Tested after the printing above, so the last run's line is out before the loop
                // ends.
                if (o.careerRuns > 0 && static_cast<int>(runs.size()) >= o.careerRuns) {
                    break;
                }
            }
            std::printf("%s\n", bot.Summary().c_str());
            if (o.soak) {
                std::printf("%s\n", check.Summary().c_str());
            }
        } else {
            WindowOptions w;
            w.fullscreen = o.fullscreen;
            w.maxFrames = o.frames;
            w.verbose = o.verbose;
            w.notices = std::move(notices);
            exitCode = RunWindowed(engine, w, beforeFrame);
        }

        // The snapshot and the screenshot read the live engine, so they have to stay inside this
        // block. A failure sets the exit code to 2 but lets the remaining output go on.
        if (!o.dumpFile.empty() && !WriteFile(o.dumpFile, MakeSnapshot(engine) + "\n")) {
            std::fprintf(stderr, "dashfall: --dump: cannot write %s\n", Quoted(o.dumpFile).c_str());
            exitCode = 2;
        }
        if (std::string error;
            !o.screenshotFile.empty() && !WriteScreenshot(engine, o.screenshotFile, error)) {
            std::fprintf(stderr, "dashfall: --screenshot: %s\n", error.c_str());
            exitCode = 2;
        }
        // A cut-short file must not pass for a whole one.
        if (!feed.CloseRecording()) {
            std::fprintf(stderr, "dashfall: --record: %s is cut short: a write failed\n",
                         Quoted(o.recordFile).c_str());
            exitCode = 2;
        }
    }
    // A failed event write does not stop play; its text is kept and asked for here, and empty text
    // means no failure was noted.
    if (!analytics.EventsWriteError().empty()) {
        std::fprintf(stderr, "dashfall: --events: %s is cut short: %s\n",
                     Quoted(o.eventsFile).c_str(), analytics.EventsWriteError().c_str());
        exitCode = 2;
    }
    // This list stays empty in a windowed run, where systemLinks was installed instead.
    for (const std::string& url : recordedLinks.opened) {
        std::fprintf(stderr, "dashfall: link recorded (headless, not opened): %s\n", url.c_str());
    }
    // Flushed after the engine is gone, so that anything stored while the scenes were torn down is
    // included.
    store.Flush();
    engine::Services::Reset();
    return exitCode;
}

}  // namespace dashfall
