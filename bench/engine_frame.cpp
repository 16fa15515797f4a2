// One engine frame (1/60 s, one fixed step) of a crowded arena: N circle triggers that
// move in straight lines, bounce off the edges and spin every frame, each counting its
// contacts: the same scene as bench/reference/ gives the reference engine. Reports
// microseconds, contact begins and heap allocations per frame.

#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/routine/Waits.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"

namespace {

using namespace engine;

// The logical 1080 x 1920 arena at 100 px per unit, centred on 0.
constexpr float kHalfWidth = 5.4f;
constexpr float kHalfHeight = 9.6f;
constexpr float kRadius = 0.2f;  // 20 px
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 300;

Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Moves at its velocity in a straight line, bounces off the arena's edges and spins.
struct Mover : Component {
    Vector2 velocity;
    float spin = 0.0f;  // degrees per second
    // The turn of one frame, worked out again only when the frame's length changes: the
    // same rotation as RotateZ(spin * dt), to the bit, without its sine and cosine.
    float turnDegrees = 0.0f;
    Quaternion turn;
    bool turnKnown = false;

    void Update() override {
        const float dt = Time::DeltaTime();
        GameObject& go = gameObject();
        Vector3 p = go.Position() + Vector3(velocity * dt);
        const float maxX = kHalfWidth - kRadius;
        const float maxY = kHalfHeight - kRadius;
        if (std::fabs(p.x) > maxX) {
            p.x = std::copysign(maxX, p.x);
            velocity.x = -velocity.x;
        }
        if (std::fabs(p.y) > maxY) {
            p.y = std::copysign(maxY, p.y);
            velocity.y = -velocity.y;
        }
        go.SetPosition(p);
        const float degrees = spin * dt;
        if (!turnKnown || degrees != turnDegrees) {
            turnKnown = true;
            turnDegrees = degrees;
            turn = Quaternion::FromZ(degrees);
        }
        go.SetLocalRotation((go.LocalRotation() * turn).Normalized());
    }
};

// Flips a flag after random waits of game time, forever.
struct Blinker : Component {
    bool lit = false;
    void Start() override { StartCoroutine(Blink()); }
    Routine Blink() {
        for (;;) {
            co_await WaitForSeconds(Random::Range(0.1f, 0.5f));
            lit = !lit;
        }
    }
};

struct ContactCounter : Component {
    static inline std::uint64_t s_Told = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++s_Told; }
};

void BuildArena(Scene& scene, int n, bool blinking) {
    for (int i = 0; i < n; ++i) {
        GameObject& go = scene.CreateObject("mover");
        go.SetPosition({Random::Range(-kHalfWidth + kRadius, kHalfWidth - kRadius),
                        Random::Range(-kHalfHeight + kRadius, kHalfHeight - kRadius)});
        go.AddComponent<CircleCollider2D>().radius = kRadius;
        auto& m = go.AddComponent<Mover>();
        const float speed = Random::Range(1.0f, 4.0f);  // 100 to 400 px/s
        m.velocity = Turn({speed, 0.0f}, Random::Range(0.0f, 360.0f));
        m.spin = Random::Range(-180.0f, 180.0f);
        if (blinking) {
            go.AddComponent<Blinker>();
        }
        go.AddComponent<ContactCounter>();
    }
}

void RunFrames(benchmark::State& state, bool blinking) {
    const int n = static_cast<int>(state.range(0));
    Random::InitState(20240601);
    Engine engine;
    SceneManager::SetSceneList(
        {SceneEntry{"stress", [n, blinking](Scene& s) { BuildArena(s, n, blinking); }}});
    engine.LoadFirstScene(0);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine.Tick(kFrame);
    }
    PhysicsWorld& world = engine.ActiveScene()->Physics();

    std::uint64_t frames = 0;
    std::uint64_t begins = 0;
    std::uint64_t overlapping = 0;
    const std::uint64_t told0 = ContactCounter::s_Told;
    const std::uint64_t allocs0 = g_Allocations;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Tick(kFrame);
        begins += world.BeganLastStep();
        overlapping += world.ContactCount();
        ++frames;
    }
    const auto t1 = std::chrono::steady_clock::now();
    const std::uint64_t allocs = g_Allocations - allocs0;
    const double f = static_cast<double>(frames);
    state.counters["us_per_frame"] = std::chrono::duration<double, std::micro>(t1 - t0).count() / f;
    state.counters["begins_per_frame"] = static_cast<double>(begins) / f;
    state.counters["told_per_frame"] = static_cast<double>(ContactCounter::s_Told - told0) / f;
    state.counters["overlapping"] = static_cast<double>(overlapping) / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
}

// The reference engine's scene: movers and contact counters only.
void EngineFrame(benchmark::State& state) {
    RunFrames(state, false);
}
// The same with every mover also running a routine that waits random spans.
void EngineFrameRoutines(benchmark::State& state) {
    RunFrames(state, true);
}

BENCHMARK(EngineFrame)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFrameRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
