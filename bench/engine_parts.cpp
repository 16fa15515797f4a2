// The engine's hot spots one at a time, in the real run scene where it matters: the
// interface hit test of a dragging finger, the pool's search for a free object, and the
// routine scheduler's frame pass. Reports time and heap allocations per call.
#include "bench/AllocationCounter.h"
#include "bench/RunSceneHarness.h"
#include "tests/support/EditedDataFiles.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/EventSystem.h"
#include "run/GameData.h"
#include "run/SceneList.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace dashfall;

/// The run scene past its start sequence, with a crowd lent out of the pool.
struct WarmRun {
    engine::MemoryStore store;
    std::optional<GameData> data;
    std::unique_ptr<engine::Engine> engine;

    explicit WarmRun(benchmark::State& state) {
        GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
        if (!loaded.data) {
            state.SkipWithError(loaded.error.c_str());
            return;
        }
        data = std::move(*loaded.data);
        harness::InstallRunServices(store, 1);
        InstallSceneList(*data);
        engine = std::make_unique<engine::Engine>();
        engine->LoadFirstScene(SceneList::kRun);
        for (int i = 0; i < 240; ++i) {
            engine->Tick(1.0 / 60.0);
        }
    }
    ~WarmRun() {
        engine.reset();
        engine::Services::Reset();
    }
    WarmRun(const WarmRun&) = delete;
    WarmRun& operator=(const WarmRun&) = delete;

    /// Lends out n objects of the tag, as a busy wave would.
    void Lend(const char* tag, int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* o = GenericObjectPooling::instance->GetPooledObject(tag);
            if (!o) {
                return;
            }
            o->SetPosition(
                {engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-9.0f, 9.0f), 0.0f});
            o->SetActive(true);
        }
    }
};

void BM_UiHitTest(benchmark::State& state) {
    WarmRun run(state);
    if (!run.engine) {
        return;
    }
    // A finger held down in the middle of the arena, away from every button.
    run.engine->InputRaw().FingerDown(0, {540.0f, 900.0f});
    run.engine->Tick(1.0 / 60.0);
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) {
        state.SkipWithError("no event system");
        return;
    }
    const std::uint64_t allocs0 = g_Allocations;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(events->IsPointerOverGameObject(0));
        ++calls;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(g_Allocations - allocs0) / static_cast<double>(calls);
    state.counters["objects"] = static_cast<double>(run.engine->ActiveScene()->Objects().size());
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

void BM_PoolGet(benchmark::State& state) {
    WarmRun run(state);
    if (!run.engine) {
        return;
    }
    run.Lend("Bullet", 300);
    run.Lend("Zealot", 15);
    run.Lend("Hunter", 15);
    const std::array<const char*, 4> tags{"Bullet", "Zealot", "HitParticle", "Explosion"};
    const std::uint64_t allocs0 = g_Allocations;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GenericObjectPooling::instance->GetPooledObject(tags[calls % tags.size()]));
        ++calls;
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(g_Allocations - allocs0) / static_cast<double>(calls);
    state.counters["pooled"] =
        static_cast<double>(GenericObjectPooling::instance->m_PooledObjects.size());
}
BENCHMARK(BM_PoolGet)->Unit(benchmark::kMicrosecond);

// N routines waiting random game-time spans, each flipping a flag when due.
struct Waiter : engine::Component {
    bool lit = false;
    void Start() override { StartCoroutine(Wait()); }
    engine::Routine Wait() {
        for (;;) {
            co_await engine::WaitForSeconds(engine::Random::Range(0.1f, 2.0f));
            lit = !lit;
        }
    }
};

void BM_RoutineFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Random::InitState(7);
    engine::Engine engine;
    engine::SceneManager::SetSceneList(
        {engine::SceneEntry{"routines", [n](engine::Scene& s) {
                                for (int i = 0; i < n; ++i) {
                                    s.CreateObject("waiter").AddComponent<Waiter>();
                                }
                            }}});
    engine.LoadFirstScene(0);
    for (int i = 0; i < 240; ++i) {
        engine.Tick(1.0 / 60.0);
    }
    const std::uint64_t allocs0 = g_Allocations;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_Allocations - allocs0) / static_cast<double>(frames);
}
BENCHMARK(BM_RoutineFrame)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
