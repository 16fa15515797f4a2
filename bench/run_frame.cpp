// One frame of the run scene at full stretch: the player dashing among 100 pooled enemies
// and 300 bullets in flight. Reports microseconds and heap allocations per frame.
#include "bench/AllocationCounter.h"
#include "bench/RunSceneHarness.h"
#include "tests/support/EditedDataFiles.h"

#include "bosses/Kracko.h"
#include "bosses/KrackoTentacle.h"
#include "bosses/Oracle.h"
#include "bosses/TwinEagle.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/camera/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "run/Bosses.h"
#include "run/GameData.h"
#include "run/Player.h"
#include "run/SceneList.h"
#include "run/SpawnController.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace dashfall;

// Two seconds of frames, or exactly RUN_FRAME_ITERATIONS of them (for runs under a
// profiler, where the warm-up alone is slow; see also RUN_FRAME_SKIP).
void Window(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("RUN_FRAME_ITERATIONS")) {
        b->Iterations(std::max<benchmark::IterationCount>(1, std::atoll(n)));
    } else {
        b->MinTime(2.0);
    }
}

// With RUN_FRAME_TRACE_ALLOCATIONS set, every allocation inside a timed frame prints its
// call stack to stderr.
bool g_InTimedFrame = false;
void PrintAllocation() {
    static bool busy = false;
    if (!g_InTimedFrame || busy) {
        return;
    }
    busy = true;
    std::array<void*, 32> frames{};
    const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
    std::fputs("allocation in a timed frame:\n", stderr);
    backtrace_symbols_fd(frames.data(), n, 2);
    busy = false;
}

// The timed frame; kept out of line so that a profiler can collect this call alone.
[[gnu::noinline]] void TimedTick(engine::Engine& engine) {
    g_InTimedFrame = true;
    engine.Tick(1.0 / 60.0);
    g_InTimedFrame = false;
}

void BM_RunSceneFrame(benchmark::State& state) {
    GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const GameData data = std::move(*loaded.data);
    engine::MemoryStore store;
    harness::InstallRunServices(store, 1);
    InstallSceneList(data);
    {
        engine::Engine engine;
        engine.LoadFirstScene(SceneList::kRun);
        for (int i = 0; i < 240; ++i) {  // past the ready-go sequence
            engine.Tick(1.0 / 60.0);
        }
        engine::Scene& scene = *engine.ActiveScene();
        std::int64_t frame = 0;
        auto step = [&] {
            // Topped up every few frames, so the count of the crowd costs little.
            if (frame % 6 == 0) {
                harness::TopUpCrowd(100, 300);
            }
            // A tap every 20 frames: the dash crosses the crowd.
            if (frame % 20 == 0) {
                const float x =
                    static_cast<float>(engine::Random::Range(100, engine::Screen::kWidth - 100));
                const float y =
                    static_cast<float>(engine::Random::Range(300, engine::Screen::kHeight - 300));
                engine.InputRaw().FingerDown(0, {x, y});
            } else if (frame % 20 == 1) {
                engine.InputRaw().FingerUp(0, {0.0f, 0.0f});
            }
            ++frame;
            engine.Tick(1.0 / 60.0);
        };
        for (int i = 0; i < 600; ++i) {  // warm: pools grown, routines started
            step();
        }
        const std::uint64_t allocs0 = g_Allocations;
        const std::int64_t frames0 = frame;
        for (auto _ : state) {
            step();
        }
        const double frames = static_cast<double>(frame - frames0);
        state.counters["allocs_per_frame"] = static_cast<double>(g_Allocations - allocs0) / frames;
        state.counters["objects"] = static_cast<double>(scene.Objects().size());
        state.counters["player_life"] = Player::instance ? Player::instance->Life() : 0.0;
    }
    engine::Services::Reset();
}
BENCHMARK(BM_RunSceneFrame)->Unit(benchmark::kMicrosecond)->Apply(Window);

// Every pooled object of the tag, active or not.
std::size_t CountTag(std::string_view tag) {
    std::size_t n = 0;
    for (const engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        n += o->tag == tag ? 1 : 0;
    }
    return n;
}

// Stocks the pool past the warm-up's peak: twice as many of every growable tag (at
// least 16 more), each new copy switched on for one frame so that its first-frame set-up
// runs before the timed window, then all handed back.
void StockPool(engine::Engine& engine) {
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    std::vector<engine::GameObject*> held;
    for (const PoolTemplate& t : pool->m_EnemiesRef) {
        const std::size_t have = CountTag(t.tag);
        const std::size_t target = have + std::max<std::size_t>(16, have);
        std::size_t count = have;
        while (count < target) {
            const std::size_t before = pool->m_PooledObjects.size();
            engine::GameObject* o = pool->GetPooledObject(t.tag);
            if (!o) {
                break;
            }
            count += pool->m_PooledObjects.size() - before;
            // Far off the arena and apart, so the held copies touch nothing.
            const float slot = static_cast<float>(held.size());
            o->SetPosition({100.0f + 6.0f * std::fmod(slot, 50.0f),
                            100.0f + 6.0f * std::floor(slot / 50.0f), 0.0f});
            o->SetActive(true);
            held.push_back(o);
        }
    }
    engine.Tick(1.0 / 60.0);
    for (engine::GameObject* o : held) {
        o->SetActive(false);
    }
    engine.Tick(1.0 / 60.0);
}

// Puts the boss into the arena the way its wave does and makes it last: it fights on for
// the whole window, in its first form, or in its second (Kracko without tentacles, the
// Oracle and the Twin Eagle below half their life).
void BringBoss(engine::Engine& engine, Bosses boss, bool secondForm) {
    SpawnController::instance->Spawn(BossTag(boss), false);
    engine.Tick(1.0 / 60.0);  // its first-frame set-up reads its life
    engine::GameObject* root = nullptr;
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (o->tag == BossTag(boss) && o->ActiveSelf()) {
            root = o;
        }
    }
    if (!root) {
        return;
    }
    constexpr float kEndless = 1e9f;
    EnemyBase* body = nullptr;
    switch (boss) {
        case Bosses::Kracko:
            body = root->GetComponentInChildren<Kracko>(true);
            break;
        case Bosses::TwinEagle:
            body = root->GetComponentInChildren<TwinEagle>(true);
            break;
        case Bosses::Oracle:
            body = root->GetComponentInChildren<Oracle>(true);
            break;
    }
    if (!body) {
        return;
    }
    body->SetInitialLife(secondForm ? 2.0f * kEndless : kEndless);
    body->SetLife(kEndless);
    if (auto* kracko = dynamic_cast<Kracko*>(body)) {
        for (KrackoTentacle* tentacle : kracko->m_Tentacles) {
            tentacle->SetLife(secondForm ? 0.0f : kEndless);
            if (secondForm) {
                tentacle->TakeDamage(1.0f);
            }
        }
        kracko->SetLife(kEndless);
    }
}

struct WorstFrameSetup {
    std::uint64_t seed = 2;
    std::optional<Bosses> boss;
    bool secondForm = false;
};

// A replay is timed through its own function, so a profiler collecting TimedTick sees
// the first pass alone.
[[gnu::noinline]] void ReplayTick(engine::Engine& engine) {
    engine.Tick(1.0 / 60.0);
}

// Mean, p99 and max of a list of frame times.
struct FrameStats {
    double mean = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};
FrameStats StatsOf(std::vector<double> micros) {
    FrameStats st;
    if (micros.empty()) {
        return st;
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0.0;
    for (double m : micros) {
        sum += m;
    }
    const std::size_t n = micros.size();
    st.mean = sum / static_cast<double>(n);
    st.p99 = micros[std::min(n - 1, n * 99 / 100)];
    st.max = micros.back();
    return st;
}

// The worst frames of the run: the same crowd, with a finger dragging every frame and a
// fresh tap beginning every 20 frames, optionally with a boss fighting. The pool is
// stocked past its peak before the window and the machine cannot die in it. Only the
// engine's frame is timed, not the harness that keeps the crowd up.
class WorstFrames {
public:
    WorstFrames(const GameData& data, const WorstFrameSetup& setup) {
        harness::InstallRunServices(m_Store, setup.seed);
        InstallSceneList(data);
        m_Engine.emplace();
        engine::Engine& engine = *m_Engine;
        engine.LoadFirstScene(SceneList::kRun);
        for (int i = 0; i < 240; ++i) {
            engine.Tick(1.0 / 60.0);
        }
        harness::RepeatBusiestWave();
        if (setup.boss && SpawnController::instance && GenericObjectPooling::instance) {
            BringBoss(engine, *setup.boss, setup.secondForm);
        }
        m_Scene = engine.ActiveScene();
        // Warm: the crowd's churn takes the pool to its peak and every store to its
        // high-water mark well before the window.
        for (int i = 0; i < 6000; ++i) {
            Prepare();
            engine.Tick(1.0 / 60.0);
        }
        if (GenericObjectPooling::instance) {
            StockPool(engine);
        }
        for (int i = 0; i < 600; ++i) {
            Prepare();
            engine.Tick(1.0 / 60.0);
        }
        // RUN_FRAME_SKIP=N plays N more frames untimed first: with RUN_FRAME_ITERATIONS, a
        // profiler can look at a few frames deep into the window.
        if (const char* skip = std::getenv("RUN_FRAME_SKIP")) {
            for (long long i = std::atoll(skip); i > 0; --i) {
                Prepare();
                engine.Tick(1.0 / 60.0);
            }
        }
    }
    WorstFrames(const WorstFrames&) = delete;
    WorstFrames& operator=(const WorstFrames&) = delete;
    ~WorstFrames() {
        m_Engine.reset();
        engine::Services::Reset();
    }

    engine::Engine& Engine() { return *m_Engine; }
    engine::Scene& Scene() { return *m_Scene; }
    std::int64_t Frame() const { return m_Frame; }

    // The harness's part of a frame, untimed: the crowd topped up and the finger moved.
    void Prepare() {
        if (m_Frame % 6 == 0) {
            harness::TopUpCrowd(100, 300);
        }
        const float t = static_cast<float>(m_Frame) * 0.05f;
        const engine::Vector2 drag{540.0f + 380.0f * std::sin(t), 960.0f + 700.0f * std::cos(t)};
        if (m_Frame % 20 == 19) {
            m_Engine->InputRaw().FingerUp(0, drag);
        } else if (m_Frame % 20 == 0) {
            m_Engine->InputRaw().FingerDown(0, drag);
        } else {
            m_Engine->InputRaw().FingerMove(0, drag);
        }
        ++m_Frame;
    }

    // Where the run stands: every pooled object's state and place, and the player's life.
    // Two passes of the same frames end with the same print.
    std::uint64_t Print() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        if (GenericObjectPooling::instance) {
            for (const engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
                const engine::Vector3 p = o->Position();
                mix(o->ActiveSelf() ? 1 : 0);
                mix(std::bit_cast<std::uint32_t>(p.x));
                mix(std::bit_cast<std::uint32_t>(p.y));
            }
        }
        mix(std::bit_cast<std::uint64_t>(Player::instance ? Player::instance->Life() : 0.0));
        mix(static_cast<std::uint64_t>(m_Scene->Objects().size()));
        return h;
    }

private:
    engine::MemoryStore m_Store;
    std::optional<engine::Engine> m_Engine;
    engine::Scene* m_Scene = nullptr;
    std::int64_t m_Frame = 0;
};

// How many passes of the same frames the worst-frame benches time: the first is the
// benchmark's own, the others replay exactly its frames from a fresh scene.
// RUN_FRAME_PASSES=N, default 3 (1 under RUN_FRAME_ITERATIONS, a profiler's run).
int Passes() {
    if (const char* n = std::getenv("RUN_FRAME_PASSES")) {
        return std::max(1, std::atoi(n));
    }
    return std::getenv("RUN_FRAME_ITERATIONS") ? 1 : 3;
}

// Reports mean, p99 and max of the timed frames (one run, as a player's machine would
// see them) and the heap allocations per frame. With more than one pass it also reports
// passmin_*: the same figures over each frame's fastest time in any pass. The frames are
// the same in every pass, so that takes out most of a shared machine's noise; it is an
// extra figure, not the frame's time.
void RunWorstFrames(benchmark::State& state, const WorstFrameSetup& setup) {
    GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const GameData data = std::move(*loaded.data);
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::uint64_t print = 0;
    {
        WorstFrames run(data, setup);
        engine::Engine& engine = run.Engine();
        const std::size_t pooled0 = GenericObjectPooling::instance
                                        ? GenericObjectPooling::instance->m_PooledObjects.size()
                                        : 0;
        if (std::getenv("RUN_FRAME_TRACE_ALLOCATIONS")) {
            std::array<void*, 4> warm{};
            backtrace(warm.data(), static_cast<int>(warm.size()));  // loads its library now
            g_OnAllocation = PrintAllocation;
        }
        std::uint64_t tickAllocs = 0;
        std::uint64_t allocFrames = 0;
        double tapMax = 0.0;
        for (auto _ : state) {
            run.Prepare();
            const std::uint64_t a0 = g_Allocations;
            const auto t0 = std::chrono::steady_clock::now();
            TimedTick(engine);
            const auto t1 = std::chrono::steady_clock::now();
            tickAllocs += g_Allocations - a0;
            allocFrames += g_Allocations != a0 ? 1 : 0;
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            if (run.Frame() % 20 == 0) {
                tapMax = std::max(tapMax, us);
            }
            if (micros.size() < micros.capacity()) {
                micros.push_back(us);
            }
        }
        g_OnAllocation = nullptr;
        const std::size_t n = micros.size();
        state.counters["allocs_per_frame"] =
            static_cast<double>(tickAllocs) / static_cast<double>(std::max<std::size_t>(n, 1));
        state.counters["alloc_frames"] = static_cast<double>(allocFrames);
        if (n > 0) {
            const FrameStats st = StatsOf(micros);
            state.counters["mean_us"] = st.mean;
            state.counters["p99_us"] = st.p99;
            state.counters["max_us"] = st.max;
            state.counters["tap_max_us"] = tapMax;
            state.counters["beaten"] = SpawnController::BeatedGame ? 1.0 : 0.0;
            state.counters["pool_growth"] = static_cast<double>(
                GenericObjectPooling::instance
                    ? GenericObjectPooling::instance->m_PooledObjects.size() - pooled0
                    : 0);
        }
        state.counters["player_life"] = Player::instance ? Player::instance->Life() : 0.0;
        print = run.Print();
    }
    // RUN_FRAME_TIMES=FILE writes each frame's time in frame order (the first pass).
    if (const char* path = std::getenv("RUN_FRAME_TIMES")) {
        std::ofstream out(path);
        for (double m : micros) {
            out << m << '\n';
        }
    }
    const int passes = Passes();
    if (passes < 2 || micros.empty()) {
        return;
    }
    std::vector<double> fastest = micros;
    bool same = true;
    for (int pass = 1; pass < passes && same; ++pass) {
        WorstFrames replay(data, setup);
        engine::Engine& engine = replay.Engine();
        for (double& best : fastest) {
            replay.Prepare();
            const auto t0 = std::chrono::steady_clock::now();
            ReplayTick(engine);
            const auto t1 = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        // A replay that went another way timed other frames: no minimum then.
        same = replay.Print() == print;
    }
    state.counters["passes"] = same ? passes : 0;
    if (same) {
        const FrameStats st = StatsOf(std::move(fastest));
        state.counters["passmin_mean_us"] = st.mean;
        state.counters["passmin_p99_us"] = st.p99;
        state.counters["passmin_max_us"] = st.max;
    }
}

void BM_RunSceneWorstFrame(benchmark::State& state) {
    RunWorstFrames(state, {});
}
BENCHMARK(BM_RunSceneWorstFrame)->Unit(benchmark::kMicrosecond)->Apply(Window);

// The same with a boss fighting: arg 0 the boss (1 Kracko, 2 Twin Eagle, 3 Oracle),
// arg 1 its form (0 first, 1 second).
void BM_RunSceneBossFrame(benchmark::State& state) {
    WorstFrameSetup setup;
    setup.boss = static_cast<Bosses>(state.range(0));
    setup.secondForm = state.range(1) != 0;
    RunWorstFrames(state, setup);
}
BENCHMARK(BM_RunSceneBossFrame)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"boss", "form"})
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Window);

}  // namespace

BENCHMARK_MAIN();
