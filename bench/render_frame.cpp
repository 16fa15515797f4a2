// One frame of a busy run drawn by the software renderer at 1080 x 1920: 200 sprites of
// mixed kinds turning, 300 particles, a few trails and a HUD whose score text changes
// every frame. Reports the time per frame.
#include "platform/camera/Camera.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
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

void BM_RenderBusyFrame(benchmark::State& state) {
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
    for (auto _ : state) {
        run.Move(frame++);
        renderer.Render(run.engine.ActiveScene(), settings);
        benchmark::DoNotOptimize(renderer.Buffer().Data());
    }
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
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
