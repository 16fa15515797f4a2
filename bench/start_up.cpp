// Start-up and footprint of the game as a player starts it: each case spawns the game's
// own binary (DASHFALL_BIN names another build, to measure two side by side) and times it
// from the spawn until it exits after its first frame, or until its first frame is shown
// in the window (the game notes the moment, see StartMarks), or reports the peak resident
// size of a longer run. The windowed cases need a display (run under `xvfb-run -a`); without a
// sound card they use SDL's dummy audio driver, which still pulls the mix.
// Also in-process: making every clip's samples, and mixing one buffer of voices.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Voice.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string GameBinary() {
    if (const char* given = std::getenv("DASHFALL_BIN")) {
        return given;
    }
    // bench/<this> sits beside the build's game binary one folder up.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
            "dashfall")
        .string();
}

struct Outcome {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
    bool ok = false;
    /// From the spawn to each of the game's start marks, when they were asked for.
    std::vector<std::pair<std::string, double>> marks;
};

// The game's start marks ("<name> <CLOCK_MONOTONIC ns> <cpu ns>" lines) as seconds after
// `start` (steady_clock is CLOCK_MONOTONIC here).
std::vector<std::pair<std::string, double>> ReadMarks(const std::string& path,
                                                      std::chrono::steady_clock::time_point start) {
    std::vector<std::pair<std::string, double>> marks;
    std::ifstream in(path);
    std::string name;
    long long ns = 0;
    long long cpu = 0;
    const long long origin =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    while (in >> name >> ns >> cpu) {
        marks.emplace_back(name, static_cast<double>(ns - origin) * 1e-9);
    }
    return marks;
}

// Runs the game once with its output thrown away; times it and reads its peak resident.
// With `marks` the game writes its start marks there (the file is removed after).
Outcome Spawn(const std::vector<std::string>& args, const std::string& marks = {}) {
    const std::string binary = GameBinary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "DASHFALL_START_MARKS=", 21) != 0) {
            env.emplace_back(*e);
        }
    }
    if (!marks.empty()) {
        std::filesystem::remove(marks);
        env.push_back("DASHFALL_START_MARKS=" + marks);
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            out.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            out.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
            out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&files);
    if (!marks.empty()) {
        out.marks = ReadMarks(marks, start);
        std::filesystem::remove(marks);
    }
    return out;
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return false;
    }
    // A machine without a sound card still mixes, through the dummy driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}

// Spreads over repetitions (--benchmark_repetitions=N): the fastest and slowest run.
double Min(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}
double Max(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

void RunSpawned(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0.0;
    for (auto _ : state) {
        const Outcome o = Spawn(args);
        if (!o.ok) {
            state.SkipWithError(("the game failed: " + GameBinary()).c_str());
            return;
        }
        state.SetIterationTime(o.seconds);
        peak = std::max(peak, o.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
}

// What every spawned case reports: manual time in milliseconds, with its spread.
void Spawned(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Process start to exit after the first frame: an upper bound of the time to it.
void BM_ColdStartHeadless(benchmark::State& state) {
    RunSpawned(state, {"--headless", "--store", ":memory:", "--frames", "1"});
}
BENCHMARK(BM_ColdStartHeadless)->Apply(Spawned)->Iterations(20);

void BM_ColdStartWindowed(benchmark::State& state) {
    if (HaveDisplay(state)) {
        RunSpawned(state, {"--store", ":memory:", "--frames", "1"});
    }
}
BENCHMARK(BM_ColdStartWindowed)->Apply(Spawned)->Iterations(10);

// Spawns windowed runs of `frames` frames, timed from the spawn to the mark `timed`, with
// the spawn-to-exit time beside it (exit_ms) and the listed marks' times as counters.
void TimeToMark(benchmark::State& state, const std::string& frames, const std::string& timed,
                const std::vector<std::string>& names) {
    if (!HaveDisplay(state)) {
        return;
    }
    const std::string marks = (std::filesystem::temp_directory_path() /
                               ("dashfall-start-marks-" + std::to_string(getpid())))
                                  .string();
    std::vector<double> sums(names.size(), 0.0);
    double exits = 0.0;
    double peak = 0.0;
    for (auto _ : state) {
        const Outcome o = Spawn({"--store", ":memory:", "--frames", frames}, marks);
        double at = -1.0;
        for (const auto& [name, when] : o.marks) {
            at = name == timed ? when : at;
            for (std::size_t i = 0; i < names.size(); ++i) {
                sums[i] += name == names[i] ? when : 0.0;
            }
        }
        if (!o.ok || at < 0.0) {
            state.SkipWithError(("no frame shown: " + GameBinary()).c_str());
            return;
        }
        state.SetIterationTime(at);
        exits += o.seconds;
        peak = std::max(peak, o.peakMegabytes);
    }
    const double n = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["exit_ms"] = exits * 1000.0 / n;
    for (std::size_t i = 0; i < names.size(); ++i) {
        state.counters[names[i] + "_ms"] = sums[i] * 1000.0 / n;
    }
    state.counters["peak_MB"] = peak;
}

// Process start to the first frame shown in the window (handed to X and synced), with the
// spawn-to-exit time beside it (exit_ms) and where the time went on the way: main (exec and
// loader), video (the display connected), window (opened), drawn.
void BM_FirstFrameWindowed(benchmark::State& state) {
    TimeToMark(state, "1", "shown", {"main", "video", "window", "drawn"});
}
BENCHMARK(BM_FirstFrameWindowed)->Apply(Spawned)->Iterations(10);

// Process start to the second frame shown: on X the first one goes up before SDL is loaded,
// which then takes the window over (taken) for the frames after it.
void BM_SecondFrameWindowed(benchmark::State& state) {
    TimeToMark(state, "2", "second", {"shown", "taken"});
}
BENCHMARK(BM_SecondFrameWindowed)->Apply(Spawned)->Iterations(10);

// One minute of game time with the bot playing, at the default 60 frames a second.
void BM_HeadlessMinute(benchmark::State& state) {
    RunSpawned(state, {"--headless", "--store", ":memory:", "--autoplay", "--seed", "7", "--frames",
                       "3600"});
}
BENCHMARK(BM_HeadlessMinute)->Apply(Spawned)->Iterations(3);

// The window with the bot playing for `frames` frames (paced by the display: 60 a second).
void BM_WindowedResident(benchmark::State& state) {
    if (HaveDisplay(state)) {
        RunSpawned(state, {"--store", ":memory:", "--autoplay", "--seed", "7", "--frames",
                           std::to_string(state.range(0))});
    }
}
BENCHMARK(BM_WindowedResident)->Apply(Spawned)->Arg(1200)->Arg(3600)->Iterations(1);

// The same past the tutorial: the run plays its music, so the streamed music is in it.
void BM_WindowedResidentMusic(benchmark::State& state) {
    if (HaveDisplay(state)) {
        RunSpawned(state, {"--store", ":memory:", "--set", "Tutorial=int:0", "--autoplay", "--seed",
                           "7", "--frames", std::to_string(state.range(0))});
    }
}
BENCHMARK(BM_WindowedResidentMusic)->Apply(Spawned)->Arg(1200)->Iterations(1);

// Every clip's samples made at once, as start-up used to before its first frame.
void BM_SynthAllClips(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (std::string_view name : engine::ClipNames::kAll) {
            const auto clip = engine::Synth::Make(name);
            bytes += clip->SampleBytes();
            benchmark::DoNotOptimize(clip->PcmData());
        }
    }
    state.counters["sample_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SynthAllClips)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One 512-frame buffer with 16 voices playing: 16-bit clips (0), float ones (1), or the
// streamed music with every block made (2).
void BM_MixBuffer(benchmark::State& state) {
    engine::Mixer mixer;
    std::vector<std::unique_ptr<engine::Voice>> voices;
    const auto streamed = engine::Synth::Make(engine::ClipNames::kMainTheme);
    std::shared_ptr<const engine::AudioClip> clip;
    if (state.range(0) == 2) {
        for (int b = 0; b < streamed->BlockCount(); ++b) {
            streamed->MakeBlock(b);
        }
        clip = streamed;
    } else if (state.range(0) == 1) {
        clip = engine::AudioClip::Create("main_theme", 2, streamed->Samples());
    } else {
        clip = engine::AudioClip::Deferred(
            "main_theme", 2, streamed->Frames(),
            [](std::string_view name) { return engine::Synth::Samples(name); });
        clip->Prepare();
    }
    for (int i = 0; i < 16; ++i) {
        auto voice = std::make_unique<engine::Voice>();
        mixer.Add(*voice);
        voice->SetClip(clip);
        voice->SetLoop(true);
        voice->SetPitch(0.5f + 0.1f * static_cast<float>(i));
        voice->SetVolume(0.05f);
        voice->Play();
        voices.push_back(std::move(voice));
    }
    std::vector<float> out(std::size_t{2} * 512);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

// One block of streamed music (about 0.74 s) made and let go, as the audio worker makes
// them while a piece plays.
void BM_MusicBlock(benchmark::State& state) {
    const auto clip = engine::Synth::Make(engine::ClipNames::kMainTheme);
    int block = engine::AudioClip::kHeadBlocks;
    for (auto _ : state) {
        clip->MakeBlock(block);
        benchmark::DoNotOptimize(clip->TakeBlock(block));
        block = block + 1 < clip->BlockCount() ? block + 1 : engine::AudioClip::kHeadBlocks;
    }
    state.counters["held_MB"] = static_cast<double>(clip->SampleBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_MusicBlock)
    ->ComputeStatistics("min", Min)
    ->ComputeStatistics("max", Max)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
