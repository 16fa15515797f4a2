// Frames of a busy run drawn by the software renderer at 1080 x 1920. The run scene case
// draws the game's own run scene at full stretch (a boss fighting, 100 enemies and 300
// bullets kept up, the player dashing), the engine stepped between frames as in play. The
// synthetic case is a hand-made crowd (200 sprites of mixed kinds turning, 300 particles,
// four trails and a HUD whose score changes every frame) whose trails never age, so each
// ends in one long segment to its head: far more sprites and trail than play ever shows,
// kept so that its figure stays comparable.
// Only the drawing is timed; the heap allocations it makes are counted too.
#include "bench/AllocationCounter.h"
#include "bench/RunSceneHarness.h"
#include "tests/support/EditedDataFiles.h"

#include "bosses/Kracko.h"
#include "bosses/KrackoTentacle.h"
#include "bosses/Oracle.h"
#include "bosses/TwinEagle.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneManager.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "run/BackgroundChanger.h"
#include "run/Bosses.h"
#include "run/GameData.h"
#include "run/SceneList.h"
#include "run/SpawnController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Lcg {
    std::uint32_t s = 12345u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

/// The busy scene and the objects the frames move.
struct BusyRun {
    Engine engine;
    std::vector<GameObject*> sprites;
    std::vector<GameObject*> movers;
    Text* score = nullptr;

    BusyRun() {
        SceneManager::SetSceneList({SceneEntry{"busy", [this](Scene& s) { Build(s); }}});
        engine.LoadFirstScene(0);
        // Let the trails record and the particles spread.
        for (int i = 0; i < 40; ++i) {
            Move(i);
            engine.Tick(1.0 / 60.0);
        }
    }

    void Build(Scene& s) {
        GameObject& cam = s.CreateObject("Main Camera");
        cam.SetPosition({0.0f, 0.0f, -10.0f});
        cam.AddComponent<Camera>();
        const std::array<const char*, 16> kinds = {"enemy_zealot",
                                                   "enemy_hunter",
                                                   "enemy_hyperfire",
                                                   "enemy_bombbat",
                                                   "enemy_banner",
                                                   "enemy_megasonic",
                                                   "enemy_flyingsaucer",
                                                   "enemy_drone",
                                                   "bullet",
                                                   "bullet_banner",
                                                   "bullet_oracle",
                                                   "homingmissile",
                                                   "aerolito",
                                                   "explosion",
                                                   "spark",
                                                   "slash"};
        Lcg rng;
        for (int i = 0; i < 200; ++i) {
            GameObject& o = s.CreateObject("sprite");
            o.SetPosition({rng.Range(-5.0f, 5.0f), rng.Range(-9.0f, 9.0f), 0.0f});
            o.RotateZ(rng.Range(0.0f, 360.0f));
            auto& sr = o.AddComponent<SpriteRenderer>();
            const char* kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
            sr.sprite = kind;
            // One size per kind, as the game's data gives them.
            const bool small = std::string(kind).rfind("bullet", 0) == 0;
            const float size = small ? 0.45f : 0.9f + 0.05f * static_cast<float>(i % kinds.size());
            sr.size = {size, size};
            sprites.push_back(&o);
        }
        GameObject& boss = s.CreateObject("boss");
        boss.SetPosition({0.0f, 5.0f, 0.0f});
        auto& bs = boss.AddComponent<SpriteRenderer>();
        bs.sprite = "boss_kracko";
        bs.size = {3.0f, 3.0f};

        for (int i = 0; i < 3; ++i) {
            GameObject& fx = s.CreateObject("sparks");
            fx.SetPosition({-3.0f + 3.0f * static_cast<float>(i), -2.0f, 0.0f});
            auto& ps = fx.AddComponent<ParticleSystem>();
            ps.maxParticles = 100;
            ps.startLifetime = 100.0f;
            ps.startSpeed = 1.2f;
            ps.startSize = 0.2f;
            ps.emission.rateOverTime = 0.0f;
            ps.startColor = Color(1.0f, 0.4f + 0.3f * static_cast<float>(i), 0.9f, 1.0f);
            ps.randomSeed = 11u + static_cast<std::uint32_t>(i);
            ps.Emit(100);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& m = s.CreateObject("mover");
            auto& tr = m.AddComponent<TrailRenderer>();
            tr.startColor = Color(0.35f, 0.9f, 1.0f, 0.9f);
            tr.endColor = Color(0.4f, 0.2f, 1.0f, 0.0f);
            tr.startWidth = 0.4f;
            tr.time = 0.6f;
            tr.minVertexDistance = 0.05f;
            auto& sr = m.AddComponent<SpriteRenderer>();
            sr.sprite = i == 0 ? "player" : "enemy_drone";
            movers.push_back(&m);
        }

        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        auto text = [&](const std::string& str, AnchorPreset preset, Vector2 pos,
                        int size) -> Text& {
            GameObject& o = s.CreateObject("label", &canvas);
            o.AddComponent<UIRect>().Place(preset, pos, {520.0f, 90.0f});
            auto& t = o.AddComponent<Text>();
            t.text = str;
            t.fontSize = size;
            return t;
        };
        score = &text("DATA 0", AnchorPreset::TopLeft, {30.0f, -30.0f}, 56);
        text("WAVE 12", AnchorPreset::TopRight, {-30.0f, -30.0f}, 56);
        text("COMBO x8", AnchorPreset::Top, {0.0f, -130.0f}, 80).bold = true;
        text("x2 DATA", AnchorPreset::Bottom, {0.0f, 130.0f}, 44);
        GameObject& bar = s.CreateObject("life", &canvas);
        bar.AddComponent<UIRect>().Place(AnchorPreset::Bottom, {0.0f, 60.0f}, {700.0f, 36.0f});
        auto& img = bar.AddComponent<Image>();
        img.color = Color(1.0f, 0.25f, 0.45f, 1.0f);
        img.fillAmount = 0.6f;
    }

    /// Turns the sprites and moves the trail heads, as a frame of play would.
    void Move(int frame) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i]->RotateZ(i % 3 == 0 ? 2.0f : -1.0f);
        }
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float t = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            movers[i]->SetPosition({3.5f * std::sin(t * 1.3f), 6.0f * std::cos(t), 0.0f});
        }
        score->text = "DATA " + std::to_string(frame * 7);
    }
};

// Two seconds of frames, or exactly RENDER_FRAME_ITERATIONS of them (for runs under a
// profiler, or to compare pictures between builds).
void Window(benchmark::internal::Benchmark* b) {
    if (const char* n = std::getenv("RENDER_FRAME_ITERATIONS")) {
        b->Iterations(std::max<benchmark::IterationCount>(1, std::atoll(n)));
    } else {
        b->MinTime(2.0);
    }
}

// With RENDER_FRAME_PICTURE=PREFIX, each case writes its last frame to PREFIX<case>.png: the
// frames are the same from run to run, so two builds' pictures can be compared byte for byte.
void WritePicture(SoftwareRenderer& renderer, const std::string& name) {
    if (const char* prefix = std::getenv("RENDER_FRAME_PICTURE")) {
        std::string error;
        PngWriter::Write(prefix + name + ".png", renderer.Buffer(), &error);
    }
}

// Heap allocations made inside the timed frames.
std::uint64_t g_RenderAllocations = 0;

// The timed drawing; kept out of line so that a profiler can collect this call alone.
[[gnu::noinline]] void TimedRender(SoftwareRenderer& renderer, Scene* scene,
                                   const RenderSettings& settings) {
    const std::uint64_t before = g_Allocations;
    renderer.Render(scene, settings);
    benchmark::DoNotOptimize(renderer.Buffer().Data());
    g_RenderAllocations += g_Allocations - before;
}

void ReportStats(benchmark::State& state, SoftwareRenderer& renderer, std::uint64_t bakedBefore,
                 std::uint64_t allocationsBefore) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_RenderAllocations - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
    // A steady run bakes nothing new; this shows if it does.
    state.counters["bakes/frame"] =
        benchmark::Counter(static_cast<double>(renderer.Sprites().Builds() - bakedBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["blitMpx"] = static_cast<double>(renderer.Stats().blitPixels) / 1e6;
    state.counters["sprites"] = renderer.Stats().sprites;
    state.counters["particles"] = renderer.Stats().particles;
    state.counters["trails"] = renderer.Stats().trails;
    state.counters["texts"] = renderer.Stats().texts;
    state.counters["cacheMB"] = static_cast<double>(renderer.Stats().spriteCacheBytes) / (1 << 20);
    state.counters["backdropMB"] = static_cast<double>(renderer.Stats().backdropBytes) / (1 << 20);
}

void BM_RenderSyntheticFrame(benchmark::State& state) {
    BusyRun run;
    SoftwareRenderer renderer;
    RenderSettings settings;
    // Warm the caches as the first seconds of a run would.
    int frame = 0;
    for (; frame < 240; ++frame) {
        run.Move(frame);
        renderer.Render(run.engine.ActiveScene(), settings);
    }
    const std::uint64_t bakedBefore = renderer.Sprites().Builds();
    const std::uint64_t allocationsBefore = g_RenderAllocations;
    for (auto _ : state) {
        run.Move(frame++);
        TimedRender(renderer, run.engine.ActiveScene(), settings);
    }
    ReportStats(state, renderer, bakedBefore, allocationsBefore);
    WritePicture(renderer, "synthetic");
}
BENCHMARK(BM_RenderSyntheticFrame)->Unit(benchmark::kMicrosecond)->Apply(Window);

// Brings the boss in the way its wave does and makes it fight on for the whole window.
void BringBoss(Engine& engine, dashfall::Bosses boss) {
    using namespace dashfall;
    SpawnController::instance->Spawn(BossTag(boss), false);
    engine.Tick(1.0 / 60.0);  // its first-frame set-up reads its life
    constexpr float kEndless = 1e9f;
    for (GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (o->tag != BossTag(boss) || !o->ActiveSelf()) {
            continue;
        }
        std::vector<EnemyBase*> parts;
        o->GetComponentsInChildren<EnemyBase>(parts, true);
        for (EnemyBase* part : parts) {
            part->SetInitialLife(kEndless);
            part->SetLife(kEndless);
        }
    }
}

// The run scene at full stretch, arg 0 the boss fighting (1 Kracko, 2 Twin Eagle, 3 Oracle):
// the busiest wave over and over, 100 enemies and 300 bullets kept up, a finger dragging and
// a tap every 20 frames. The engine steps untimed between the timed frames, so trails,
// particles and animations age as in play.
void BM_RenderRunSceneFrame(benchmark::State& state) {
    using namespace dashfall;
    GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
    if (!loaded.data) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const GameData data = std::move(*loaded.data);
    MemoryStore store;
    harness::InstallRunServices(store, 2);
    InstallSceneList(data);
    {
        Engine engine;
        engine.LoadFirstScene(SceneList::kRun);
        for (int i = 0; i < 240; ++i) {  // past the ready-go sequence
            engine.Tick(1.0 / 60.0);
        }
        if (SpawnController::instance && !SpawnController::instance->Waves().empty()) {
            harness::RepeatBusiestWave();
            BringBoss(engine, static_cast<Bosses>(state.range(0)));
        }
        std::int64_t frame = 0;
        auto step = [&] {
            if (frame % 6 == 0) {
                harness::TopUpCrowd(100, 300);
            }
            const float t = static_cast<float>(frame) * 0.05f;
            const Vector2 drag{540.0f + 380.0f * std::sin(t), 960.0f + 700.0f * std::cos(t)};
            if (frame % 20 == 19) {
                engine.InputRaw().FingerUp(0, drag);
            } else if (frame % 20 == 0) {
                engine.InputRaw().FingerDown(0, drag);
            } else {
                engine.InputRaw().FingerMove(0, drag);
            }
            ++frame;
            engine.Tick(1.0 / 60.0);
        };
        SoftwareRenderer renderer;
        RenderSettings settings;
        settings.backgroundIndex = BackgroundChanger::ShownStage();
        for (int i = 0; i < 600; ++i) {  // the crowd gathers; the last seconds warm the caches
            step();
            if (i >= 480) {
                renderer.Render(engine.ActiveScene(), settings);
            }
        }
        const std::uint64_t bakedBefore = renderer.Sprites().Builds();
        const std::uint64_t allocationsBefore = g_RenderAllocations;
        for (auto _ : state) {
            step();
            const auto t0 = std::chrono::steady_clock::now();
            TimedRender(renderer, engine.ActiveScene(), settings);
            const auto t1 = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        ReportStats(state, renderer, bakedBefore, allocationsBefore);
        WritePicture(renderer, "run-boss" + std::to_string(state.range(0)));
    }
    Services::Reset();
}
BENCHMARK(BM_RenderRunSceneFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("boss")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Window);

void BM_RenderBackdropOnly(benchmark::State& state) {
    SoftwareRenderer renderer;
    for (auto _ : state) {
        renderer.Render(nullptr, RenderSettings{});
        benchmark::DoNotOptimize(renderer.Buffer().Data());
    }
}
BENCHMARK(BM_RenderBackdropOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
