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

constexpr std::array<const char*, 7> kKinds{"Zealot",    "Hunter",    "BombBat",     "Banner",
                                            "HyperFire", "MegaSonic", "FlyingSaucer"};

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

// Keeps the arena full: enemies and bullets that died or hit come back at once.
void TopUp(engine::Scene& scene, int enemies, int bullets) {
    int liveEnemies = 0;
    int liveBullets = 0;
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (!o->ActiveSelf()) {
            continue;
        }
        if (o->tag == "Bullet") {
            ++liveBullets;
        } else {
            for (const char* kind : kKinds) {
                if (o->tag == kind) {
                    ++liveEnemies;
                    break;
                }
            }
        }
    }
    (void)scene;
    for (int i = liveEnemies; i < enemies; ++i) {
        engine::GameObject* e =
            GenericObjectPooling::instance->GetPooledObject(kKinds[i % kKinds.size()]);
        if (!e) {
            break;
        }
        e->SetPosition(
            {engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-9.0f, 9.0f), 0.0f});
        e->SetActive(true);
    }
    for (int i = liveBullets; i < bullets; ++i) {
        engine::GameObject* b = GenericObjectPooling::instance->GetPooledObject("Bullet");
        if (!b) {
            break;
        }
        b->SetPosition(
            {engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-9.0f, 9.0f), 0.0f});
        b->SetRotation(engine::Quaternion::FromZ(engine::Random::Range(0.0f, 360.0f)));
        b->SetActive(true);
    }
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
                TopUp(scene, 100, 300);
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

// The worst frames of the run: the same crowd, with a finger dragging every frame and a
// fresh tap beginning every 20 frames, each frame timed on its own, optionally with a boss
// fighting. The pool is stocked past its peak before the window and the machine cannot die
// in it. Only the engine's frame is timed and counted, not the harness that keeps the
// crowd up. Reports mean, p99, max and the heap allocations per frame.
void RunWorstFrames(benchmark::State& state, const WorstFrameSetup& setup) {
    GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const GameData data = std::move(*loaded.data);
    engine::MemoryStore store;
    harness::InstallRunServices(store, setup.seed);
    InstallSceneList(data);
    {
        engine::Engine engine;
        engine.LoadFirstScene(SceneList::kRun);
        for (int i = 0; i < 240; ++i) {
            engine.Tick(1.0 / 60.0);
        }
        // The run must not end inside the window: the busiest ordinary wave, over and over.
        if (SpawnController::instance && !SpawnController::instance->Waves().empty()) {
            std::vector<Wave>& waves = SpawnController::instance->Waves();
            const Wave* busiest = &waves.front();
            for (const Wave& w : waves) {
                if (!w.bossWave && w.enemiesPerWave > busiest->enemiesPerWave) {
                    busiest = &w;
                }
            }
            const Wave keep = *busiest;
            waves.assign(10'000, keep);
        }
        if (setup.boss && SpawnController::instance && GenericObjectPooling::instance) {
            BringBoss(engine, *setup.boss, setup.secondForm);
        }
        engine::Scene& scene = *engine.ActiveScene();
        std::int64_t frame = 0;
        auto input = [&] {
            const float t = static_cast<float>(frame) * 0.05f;
            const engine::Vector2 drag{540.0f + 380.0f * std::sin(t),
                                       960.0f + 700.0f * std::cos(t)};
            if (frame % 20 == 19) {
                engine.InputRaw().FingerUp(0, drag);
            } else if (frame % 20 == 0) {
                engine.InputRaw().FingerDown(0, drag);
            } else {
                engine.InputRaw().FingerMove(0, drag);
            }
        };
        auto step = [&] {
            if (frame % 6 == 0) {
                TopUp(scene, 100, 300);
            }
            input();
            ++frame;
            engine.Tick(1.0 / 60.0);
        };
        // Warm: the crowd's churn takes the pool to its peak and every store to its
        // high-water mark well before the window.
        for (int i = 0; i < 6000; ++i) {
            step();
        }
        if (GenericObjectPooling::instance) {
            StockPool(engine);
        }
        for (int i = 0; i < 600; ++i) {
            step();
        }
        // RUN_FRAME_SKIP=N plays N more frames untimed first: with RUN_FRAME_ITERATIONS, a
        // profiler can look at a few frames deep into the window.
        if (const char* skip = std::getenv("RUN_FRAME_SKIP")) {
            for (long long i = std::atoll(skip); i > 0; --i) {
                step();
            }
        }
        const std::size_t pooled0 = GenericObjectPooling::instance
                                        ? GenericObjectPooling::instance->m_PooledObjects.size()
                                        : 0;
        std::vector<double> micros;
        micros.reserve(1 << 20);
        if (std::getenv("RUN_FRAME_TRACE_ALLOCATIONS")) {
            std::array<void*, 4> warm{};
            backtrace(warm.data(), static_cast<int>(warm.size()));  // loads its library now
            g_OnAllocation = PrintAllocation;
        }
        std::uint64_t tickAllocs = 0;
        std::uint64_t allocFrames = 0;
        double tapMax = 0.0;
        for (auto _ : state) {
            if (frame % 6 == 0) {
                TopUp(scene, 100, 300);
            }
            input();
            ++frame;
            const std::uint64_t a0 = g_Allocations;
            const auto t0 = std::chrono::steady_clock::now();
            TimedTick(engine);
            const auto t1 = std::chrono::steady_clock::now();
            tickAllocs += g_Allocations - a0;
            allocFrames += g_Allocations != a0 ? 1 : 0;
            const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            if (frame % 20 == 0) {
                tapMax = std::max(tapMax, us);
            }
            if (micros.size() < micros.capacity()) {
                micros.push_back(us);
            }
        }
        // RUN_FRAME_TIMES=FILE writes each frame's time in frame order: the frames are the
        // same from run to run, so a per-frame minimum over runs takes out the machine's noise.
        if (const char* path = std::getenv("RUN_FRAME_TIMES")) {
            std::ofstream out(path);
            for (double m : micros) {
                out << m << '\n';
            }
        }
        const double allocs = static_cast<double>(tickAllocs);
        std::sort(micros.begin(), micros.end());
        double sum = 0.0;
        for (double m : micros) {
            sum += m;
        }
        const std::size_t n = micros.size();
        state.counters["allocs_per_frame"] =
            allocs / static_cast<double>(std::max<std::size_t>(n, 1));
        state.counters["alloc_frames"] = static_cast<double>(allocFrames);
        if (n > 0) {
            state.counters["mean_us"] = sum / static_cast<double>(n);
            state.counters["p99_us"] = micros[std::min(n - 1, n * 99 / 100)];
            state.counters["max_us"] = micros.back();
            state.counters["tap_max_us"] = tapMax;
            state.counters["beaten"] = SpawnController::BeatedGame ? 1.0 : 0.0;
            state.counters["pool_growth"] = static_cast<double>(
                GenericObjectPooling::instance
                    ? GenericObjectPooling::instance->m_PooledObjects.size() - pooled0
                    : 0);
        }
        state.counters["player_life"] = Player::instance ? Player::instance->Life() : 0.0;
    }
    g_OnAllocation = nullptr;
    engine::Services::Reset();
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
