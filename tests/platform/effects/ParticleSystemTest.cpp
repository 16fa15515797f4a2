/*
 * Runs particle emitters inside a real engine and scene, stepping time by hand in frames of 1/60
 * s. Make builds an emitter with its fields already set, Tick advances the engine, and the tests
 * then inspect counts and single particles. They cover when particles are born (by rate, distance,
 * burst or an Emit call), how they age and move, and what stopping, clearing and reactivating do
 * to them. Expected counts follow from frames divided by 60, so changing the frame length means
 * reworking them.
 */
#include "platform/effects/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene entry has a null second member and the tests add their own objects; loading it
        // is what provides the active scene Make relies on.
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
    }

    // An emitter built with its fields set before it wakes, as a scene builder does.
    ParticleSystem& Make(const char* name, void (*setup)(ParticleSystem&)) {
        ParticleSystem* ps = nullptr;
        Scene& scene = *engine.ActiveScene();
        // The setup runs inside Build, so the fields are in place when the component wakes. Set
        // after it, playOnAwake or burstCount would come too late for the first play. Setup is a
        // plain function pointer, so only lambdas without captures can be passed.
        scene.Build([&] {
            GameObject& go = scene.CreateObject(name);
            ps = &go.AddComponent<ParticleSystem>();
            setup(*ps);
        });
        return *ps;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }

    Engine engine;
};

TEST_F(ParticleSystemTest, EmitsByRateOverTime) {
    struct Case {
        float rate;
        int frames;
        std::uint64_t expected;
    };
    // Expected is rate times frames / 60, whole particles only: 7.5 over 120 frames gives 15,
    // while 1 over 59 frames reaches just 0.98 and gives none.
    const Case cases[] = {{10.0f, 60, 10}, {30.0f, 60, 30}, {7.5f, 120, 15},
                          {0.0f, 60, 0},   {60.0f, 1, 1},   {1.0f, 59, 0}};
    for (const Case& c : cases) {
        // The lambda may not capture, so the rate reaches it through a static, which needs no
        // capture. It must be assigned before Make is called.
        static float rate;
        rate = c.rate;
        ParticleSystem& ps = Make("emitter", [](ParticleSystem& p) {
            p.emission.rateOverTime = rate;
            p.startLifetime = 100.0f;
        });
        Tick(c.frames);
        EXPECT_EQ(ps.TotalEmitted(), c.expected) << "rate " << c.rate << " frames " << c.frames;
        // The cases share one engine, so each emitter is switched off before the next is made.
        ps.gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, EmitsByDistanceMovedOnly) {
    ParticleSystem& ps = Make("trail", [](ParticleSystem& p) {
        p.emission.rateOverTime = 0.0f;
        p.emission.rateOverDistance = 5.0f;
        p.startLifetime = 100.0f;
        p.startSpeed = 0.0f;
        p.shape.radius = 0.0f;
    });
    Tick(30);  // standing still
    EXPECT_EQ(ps.ParticleCount(), 0);
    for (int i = 0; i < 20; ++i) {
        ps.gameObject().Translate(Vector3{0.1f, 0.0f, 0.0f});
        Tick();
    }
    EXPECT_EQ(ps.ParticleCount(), 10);  // 2 units at 5 per unit
    // Births spread along the path rather than piling up at the end.
    EXPECT_NEAR(ps.GetParticle(0).position.x, 0.2f, 1e-4f);
    EXPECT_NEAR(ps.GetParticle(9).position.x, 2.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, PooledEmitterPlacedAfterActivationLeavesNoStreak) {
    ParticleSystem& ps = Make("flame_trail", [](ParticleSystem& p) {
        p.emission.rateOverTime = 0.0f;
        p.emission.rateOverDistance = 40.0f;
        p.startLifetime = 100.0f;
    });
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    // The jump from the origin is about 5.8 units, which at 40 per unit would give some 233
    // particles if it counted as movement. The first tick after activation must take the new place
    // as its starting point; after that, 0.5 units give the usual 20.
    ps.gameObject().SetPosition(Vector3{5.0f, -3.0f, 0.0f});
    Tick();
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.gameObject().Translate(Vector3{0.5f, 0.0f, 0.0f});
    Tick();
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetime) {
    ParticleSystem& ps = Make("burst", [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startLifetime = 0.5f;
    });
    Tick();
    ps.Emit(5);
    Tick(29);  // 0.483 s old
    EXPECT_EQ(ps.ParticleCount(), 5);
    EXPECT_NEAR(ps.GetParticle(0).AgeFraction(), 29.0f / 30.0f, 1e-3f);
    // At frame 30 the age is 0.5 s give or take float rounding, so the test steps to frame 31
    // (0.517 s), where the outcome is certain.
    Tick(2);  // past 0.5 s
    EXPECT_EQ(ps.ParticleCount(), 0);
}

// Short-lived particles born between long-lived ones die first; the survivors close up
// in birth order, each with its own age, fall, size and colour carried on.
TEST_F(ParticleSystemTest, SurvivorsOfEarlierDeathsKeepTheirOrderAndState) {
    // No angle, radius or start speed: each particle starts at rest at the emitter, so its later
    // motion comes from gravity alone.
    ParticleSystem& ps = Make("mixed", [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.shape.type = ParticleShapeType::Cone;
        p.shape.angle = 0.0f;
        p.shape.radius = 0.0f;
        p.startSpeed = 0.0f;
        p.gravity = 3.0f;
        p.sizeOverLifetime = true;
        p.endSizeMultiplier = 0.0f;
        p.colorOverLifetime = true;
        p.startColor = Color::Red();
        p.endColor = Color::Red().WithAlpha(0.0f);
    });
    Tick();
    // Births in this order: short lives among long ones, told apart by start size.
    struct Birth {
        float lifetime;
        float size;
    };
    constexpr Birth kBirths[] = {{0.1f, 1.0f}, {2.0f, 2.0f}, {0.1f, 3.0f}, {0.1f, 4.0f},
                                 {2.0f, 5.0f}, {2.0f, 6.0f}, {0.1f, 7.0f}};
    for (const Birth& b : kBirths) {
        // The settings are changed between births, so a particle must keep the lifetime and size
        // it was born with and not look them up later.
        ps.startLifetime = b.lifetime;
        ps.startSize = b.size;
        ps.Emit(1);
    }
    ASSERT_EQ(ps.ParticleCount(), 7);
    Tick(30);  // half a second: the short lives are over
    ASSERT_EQ(ps.ParticleCount(), 3);
    const float age = 30.0f * static_cast<float>(kFrame);
    // Half a second of a two-second life is a quarter, so size and alpha should both stand at 0.75
    // of their start; the particle born with size 2 is then 1.5.
    const float f = age / 2.0f;
    constexpr float kSurvivors[] = {2.0f, 5.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        const Particle& p = ps.GetParticle(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(p.startSize, kSurvivors[i]);
        EXPECT_NEAR(p.age, age, 1e-5f);
        EXPECT_NEAR(p.size, kSurvivors[i] * (1.0f - f), 1e-4f);
        EXPECT_NEAR(p.color.a, 1.0f - f, 1e-4f);
        // After 30 frames the speed is 3 * 0.5 = 1.5 downwards. Speed is updated before position,
        // so the fall is 3 / 3600 * 465 = 0.3875 and not the 0.375 of the exact formula; swapping
        // the two steps would fail the position check.
        EXPECT_NEAR(p.velocity.y, -3.0f * age, 1e-4f);
        // Falling from rest: each step adds its new speed, a little past half g t^2.
        EXPECT_NEAR(p.position.y,
                    -3.0f * static_cast<float>(kFrame * kFrame) * (30.0f * 31.0f / 2.0f), 1e-4f);
    }
    // The same survivors step on together, and die together.
    Tick(60);
    // 90 frames are 1.5 s, still inside the two-second life; 31 more make 121 frames, just past
    // it.
    EXPECT_EQ(ps.ParticleCount(), 3);
    EXPECT_EQ(ps.GetParticle(2).startSize, 6.0f);
    Tick(31);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesAndClearRemovesThem) {
    ParticleSystem& ps = Make("orb", [](ParticleSystem& p) {
        p.emission.rateOverTime = 10.0f;
        p.startLifetime = 10.0f;
    });
    Tick(60);
    ASSERT_EQ(ps.ParticleCount(), 10);
    ps.Stop();
    // After Stop the system no longer counts as playing even though ten particles live on; IsAlive
    // is the one that follows the particles.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    Tick(60);
    EXPECT_EQ(ps.ParticleCount(), 10);
    EXPECT_EQ(ps.TotalEmitted(), 10u);
    EXPECT_TRUE(ps.IsAlive());
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, DurationEndsEmissionOfANonLoopingSystem) {
    ParticleSystem& ps = Make("charge", [](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1.0f;
        p.emission.rateOverTime = 10.0f;
        p.startLifetime = 0.5f;
    });
    // 75 frames are 1.25 s: emission ended at 1 s with 10 particles, and the latest of them live
    // until about 1.5 s. Running out of duration leaves IsPlaying true until they are gone, unlike
    // a call to Stop. At 120 frames none remain.
    Tick(75);
    EXPECT_EQ(ps.TotalEmitted(), 10u);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());  // its last particles still live
    Tick(45);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, BurstComesWithPlayAndEveryLoop) {
    ParticleSystem& ps = Make("sparks", [](ParticleSystem& p) {
        p.duration = 0.5f;
        p.emission.rateOverTime = 0.0f;
        p.emission.burstCount = 4;
        p.startLifetime = 100.0f;
    });
    EXPECT_EQ(ps.ParticleCount(), 4);  // played on becoming active
    // 31 frames are 0.517 s, just past the 0.5 s duration, so a second loop has begun and added
    // its own burst of 4.
    Tick(31);
    EXPECT_EQ(ps.ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, CapacityCapsTheLiveParticles) {
    ParticleSystem& ps = Make("capped", [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.maxParticles = 20;
    });
    ps.Emit(50);
    EXPECT_EQ(ps.ParticleCount(), 20);
    // Lowering the limit at run time also applies to particles already alive: the next tick
    // removes them, beyond holding back new ones.
    ps.maxParticles = -5;  // nonsense counts as none
    Tick();
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindLocalOnesFollow) {
    auto still = [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.startSpeed = 0.0f;
        p.shape.radius = 0.0f;
        p.startLifetime = 10.0f;
    };
    ParticleSystem& world = Make("world", still);
    ParticleSystem& local = Make("local", still);
    // The space is chosen before the first Emit, so the particle is born under it. Both emitters
    // then move by 3; the world particle stays at the origin and the local one moves along.
    local.simulationSpace = ParticleSimulationSpace::Local;
    world.Emit(1);
    local.Emit(1);
    world.gameObject().SetPosition(Vector3{3.0f, 0.0f, 0.0f});
    local.gameObject().SetPosition(Vector3{3.0f, 0.0f, 0.0f});
    Tick();
    EXPECT_EQ(world.WorldPosition(0), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(local.WorldPosition(0), Vector3(3.0f, 0.0f, 0.0f));
}

TEST_F(ParticleSystemTest, ParticlesFlyAtStartSpeedAndFadeOverLife) {
    ParticleSystem& ps = Make("cone", [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.shape.type = ParticleShapeType::Cone;
        p.shape.angle = 0.0f;
        p.shape.radius = 0.0f;
        p.startSpeed = 2.0f;
        p.startLifetime = 1.0f;
        p.colorOverLifetime = true;
        p.startColor = Color::Red();
        p.endColor = Color::Red().WithAlpha(0.0f);
    });
    Tick();
    ps.Emit(1);
    Tick(30);
    // Half a second at speed 2 covers one unit, and half of a one-second life leaves alpha at 0.5.
    const Particle& p = ps.GetParticle(0);
    EXPECT_NEAR(p.position.y, 1.0f, 1e-4f);  // cone points along the object's up
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomUntouched) {
    auto setup = [](ParticleSystem& p) {
        p.playOnAwake = false;
        p.randomSeed = 42;
    };
    ParticleSystem& a = Make("a", setup);
    ParticleSystem& b = Make("b", setup);

    // Takes the first number after seeding with 7, then seeds again and lets both emitters run.
    // The next draw must still be that number, so an emitter that took values from the shared
    // generator would be caught.
    Random::InitState(7);
    const std::uint32_t expected = Random::NextU32();
    Random::InitState(7);
    a.Emit(10);
    b.Emit(10);
    Tick(10);
    EXPECT_EQ(Random::NextU32(), expected);

    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a.GetParticle(i).position, b.GetParticle(i).position) << i;
    }
    // Guards against a pass by sameness: if all particles were born alike, the comparison above
    // would prove nothing.
    EXPECT_NE(a.GetParticle(0).position, a.GetParticle(1).position);
}

TEST_F(ParticleSystemTest, ReactivationReplaysWithoutOldParticles) {
    ParticleSystem& ps = Make("explosion", [](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.2f;
        p.emission.burstCount = 6;
        p.emission.rateOverTime = 0.0f;
        p.startLifetime = 5.0f;
    });
    Tick(5);
    ASSERT_EQ(ps.ParticleCount(), 6);
    // Deactivation drops the particles at once, without a tick. The count after reactivation is
    // therefore the fresh burst of 6 and not 12.
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 6);
}

TEST_F(ParticleSystemTest, EmissionRateCanBeSwitchedAtRunTime) {
    // Like a flame that emits only while charging.
    ParticleSystem& ps = Make("flame", [](ParticleSystem& p) {
        p.emission.rateOverTime = 0.0f;
        p.startLifetime = 100.0f;
    });
    Tick(60);
    EXPECT_EQ(ps.ParticleCount(), 0);
    // The second spent at rate 0 must not build up owed births: 300 per second over 6 frames gives
    // exactly 30.
    ps.emission.rateOverTime = 300.0f;
    Tick(6);
    EXPECT_EQ(ps.ParticleCount(), 30);
    ps.emission.rateOverTime = 0.0f;
    Tick(6);
    EXPECT_EQ(ps.ParticleCount(), 30);
}

}  // namespace
