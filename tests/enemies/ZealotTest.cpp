/*
 * Checks an enemy that draws one of four directions, turns to it, holds its aim for a pause and
 * fires one bullet. The tests read the log of shots kept by the fixture and step the game at 60
 * frames a second; tuning, sound and tutorial settings are written before the pool is built. To
 * predict directions, a test seeds the random generator, lets the enemy fire, then seeds it again
 * and repeats the draws. Further tests follow its death: what is paid out and reported, what is
 * hidden, and what a pooled zealot keeps or resets when it is spawned again.
 */
#include "enemies/Zealot.h"

#include "HazardTestScene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;
using testing::Shot;

// Maps a draw of 1 to 4 to degrees; other values would read outside the table. Callers draw with
// Range(1, 5), whose upper bound is excluded.
float Heading(int draw) {
    const float byDraw[] = {0.0f, 90.0f, -90.0f, 180.0f};
    return byDraw[draw - 1];
}

/// Degrees between two headings, whatever their turn count.
float Apart(float a, float b) {
    return std::fabs(std::remainder(a - b, 360.0f));
}

class ZealotTest : public HazardTestScene {
protected:
    // At 60 frames a second the delay lasts 6 frames and the aiming pause 3.
    void SetUp() override {
        HazardTestScene::SetUp();
        data.zealot.tuning.life = 2.0f;
        data.zealot.tuning.value = 5;
        data.zealot.tuning.damage = 2.0f;
        data.zealot.tuning.fireRate = 0.1f;
        data.zealot.tuning.antecipationTime = 0.05f;
    }
    /// Ticks until `count` shots have left, at most `limit` frames.
    void TickUntilShots(std::size_t count, int limit = 100000) {
        for (int i = 0; i < limit && shots.size() < count; ++i) {
            Tick();
        }
        ASSERT_GE(shots.size(), count);
    }
};

TEST_F(ZealotTest, ItFacesTheFourDirectionsAsItsDrawsChooseThem) {
    BuildHazardPool({{"Zealot", 1}});
    engine::Random::InitState(77);
    engine::GameObject& root = SpawnKind("Zealot", {1.0f, 2.0f});
    constexpr std::size_t kShots = 400;
    TickUntilShots(kShots);

    // One draw belongs to one shot, in order. If the zealot took any other value from the
    // generator, the headings after it would no longer match.
    engine::Random::InitState(77);
    std::map<float, int> faced;
    for (std::size_t i = 0; i < kShots; ++i) {
        const float expected = Heading(engine::Random::Range(1, 5));
        // Within the rotation comparison's tolerance (about 0.16 degrees).
        ASSERT_LT(Apart(shots[i].degrees, expected), 0.2f) << "shot " << i;
        EXPECT_EQ(shots[i].position, root.Position()) << "from the zealot itself";
        EXPECT_EQ(shots[i].damage, 2.0f);
        ++faced[expected];
    }
    ASSERT_EQ(faced.size(), 4u);
    for (const auto& [heading, count] : faced) {
        // 400 shots over four headings average 100 each, so 70 to 130 leaves room for chance.
        EXPECT_GT(count, 70) << heading << " about a quarter of the time";
        EXPECT_LT(count, 130) << heading;
    }
}

TEST_F(ZealotTest, ItTurnsThenAimsForTheWholePauseThenFires) {
    // Seeds whose first draw is the zealot's own heading (no turn before the first aim) and
    // others (a turn first); the list must hold both.
    bool sawStraightAim = false;
    bool sawTurnFirst = false;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        // A pause of 30 frames is long enough to count aiming frames exactly.
        data.zealot.tuning.antecipationTime = 0.5f;
        BuildHazardPool({{"Zealot", 1}});
        engine::Random::InitState(seed);
        Zealot& zealot = Find<Zealot>(SpawnKind("Zealot"));
        const engine::Quaternion start = zealot.gameObject().Rotation();

        struct Frame {
            engine::Quaternion rotation;
            bool aim;
            bool particle;
            std::size_t shots;
        };
        // Entry 0 is the state before the first step, so an index equals its frame number.
        std::vector<Frame> frames{{start, false, false, 0}};
        while (shots.size() < 12) {
            Tick();
            frames.push_back(Frame{zealot.gameObject().Rotation(), zealot.m_Aim->ActiveSelf(),
                                   zealot.m_Particle->ActiveSelf(), shots.size()});
            ASSERT_LT(frames.size(), 5000u);
        }
        // The first delay (0.1 s) ends on frame 6 with no aim before it. Facing the first
        // draw already, it aims on that frame; otherwise it turns first.
        const bool turnsFirst = !(engine::Quaternion::FromZ(shots[0].degrees) == start);
        (turnsFirst ? sawTurnFirst : sawStraightAim) = true;
        for (std::size_t i = 1; i <= 5; ++i) {
            EXPECT_FALSE(frames[i].aim) << i;
        }
        EXPECT_EQ(frames[6].aim, !turnsFirst);
        // Index of the shot being prepared. It advances when a shot leaves, so a turning frame is
        // compared with the heading of the coming shot. Recording ends with the frame of the last
        // shot, so that entry exists.
        std::size_t shot = 0;
        int aimFrames = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const Frame& before = frames[i - 1];
            EXPECT_EQ(f.aim, f.particle) << "frame " << i;
            // Has to be tested before the aim: on the frame of a shot the aim is already off, and
            // the count of aiming frames is closed here.
            if (f.shots > before.shots) {
                EXPECT_EQ(f.shots, before.shots + 1) << "one bullet a shot";
                EXPECT_FALSE(f.aim) << "the aim goes off with the shot";
                EXPECT_EQ(aimFrames, 30) << "aimed for the whole 0.5 s pause, shot " << shot;
                aimFrames = 0;
                ++shot;
            } else if (f.aim) {
                ++aimFrames;
                EXPECT_TRUE(f.rotation == before.rotation) << "it holds still while aiming";
            } else if (!(f.rotation == before.rotation)) {
                // Turning: one interpolation step of 20 x 1/60 towards where the next shot
                // goes.
                const engine::Quaternion target = engine::Quaternion::FromZ(shots[shot].degrees);
                // 20 / 60 covers a third of the way left, so the turn slows as it nears its
                // target.
                const engine::Quaternion step =
                    engine::Lerp(before.rotation, target, 20.0f / 60.0f);
                EXPECT_LT(engine::Angle(f.rotation, step), 0.2f) << "frame " << i;
            }
        }
    }
    EXPECT_TRUE(sawStraightAim);
    EXPECT_TRUE(sawTurnFirst);
}

TEST_F(ZealotTest, InTheTutorialItFiresOnlyTheAttackItIsGivenAndItsDeathIsReported) {
    struct Case {
        bool tutorial;
        bool attacksByItself;
        int deathEvents;
    };
    const std::vector<Case> cases = {{true, false, 1}, {false, true, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        store.SetInt("Tutorial", c.tutorial ? 1 : 0);
        int deaths = 0;
        // The event is static and outlives the loop pass, while the callback refers to a local
        // counter. It is therefore unsubscribed at the end of the pass.
        Zealot::OnTutorialZealotDeadEvent.Subscribe(this, [&] { ++deaths; });
        BuildHazardPool({{"Zealot", 1}});
        engine::GameObject& root = SpawnKind("Zealot");
        Zealot& zealot = Find<Zealot>(root);
        // 6 s are far more than a delay, a turn and a pause take, so an empty log means it does
        // not attack by itself.
        Tick(360);
        EXPECT_EQ(!shots.empty(), c.attacksByItself) << c.tutorial;

        const std::size_t before = shots.size();
        zealot.StartCoroutine(zealot.Attack());
        // The aim is on before any step: the coroutine runs up to its first wait as soon as it is
        // started.
        EXPECT_TRUE(zealot.m_Aim->ActiveSelf());
        // The pause of 0.05 s is 3 frames.
        Tick(3);
        // Outside the tutorial its own attacks go on alongside this one, so the number of shots
        // would prove nothing there.
        if (c.tutorial) {
            EXPECT_EQ(shots.size(), before + 1) << "the one shot, after the aiming pause";
            EXPECT_FALSE(zealot.m_Aim->ActiveSelf());
            Tick(600);
            EXPECT_EQ(shots.size(), before + 1) << "and nothing more";
        }

        zealot.TakeDamage(2.0f);
        EXPECT_FALSE(root.ActiveInHierarchy());
        // The report is checked two frames after the death rather than right after the hit.
        Tick(2);
        EXPECT_EQ(deaths, c.deathEvents) << c.tutorial;
        Zealot::OnTutorialZealotDeadEvent.Unsubscribe(this);
    }
}

TEST_F(ZealotTest, ItsDeathHidesTheHintPaysOutAndLeavesTheFireFlag) {
    BuildHazardPool({{"Zealot", 1}});
    engine::GameObject& root = SpawnKind("Zealot", {-2.0f, 1.0f});
    Zealot& zealot = Find<Zealot>(root);
    Tick();
    // Hint and fire mark are switched on by hand, so the checks below show which of the two the
    // death clears.
    zealot.DestroyText()->SetActive(true);
    zealot.SetIsOnFire(true);
    int feedbacks = 0;
    // The check inside the callback runs during TakeDamage and so sees the zealot before it is
    // deactivated.
    EnemyBase::DeathFeedbackEvent.Subscribe(this, [&] {
        ++feedbacks;
        EXPECT_TRUE(root.ActiveInHierarchy()) << "the feedback comes before the disappearance";
    });

    zealot.TakeDamage(2.0f);
    EnemyBase::DeathFeedbackEvent.Unsubscribe(this);
    EXPECT_EQ(feedbacks, 1);
    EXPECT_FALSE(zealot.DestroyText()->ActiveSelf());
    EXPECT_TRUE(shake->m_shouldShake);
    EXPECT_FALSE(root.ActiveInHierarchy());
    EXPECT_EQ(ActiveWithTag("Explosion"), 1);
    for (engine::GameObject* o : pool->m_PooledObjects) {
        if (o->tag == "Explosion" && o->ActiveInHierarchy()) {
            EXPECT_EQ(o->Position(), (engine::Vector3{-2.0f, 1.0f, 0.0f}));
        }
    }
    // The zealot's value in the tuning, 5, is paid once.
    EXPECT_EQ(GameController::DataCurrency, 5);
    EXPECT_EQ(SpawnController::EnemiesDefeated, 1);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);

    SpawnKind("Zealot");
    EXPECT_TRUE(zealot.IsOnFire()) << "unlike other enemies it stays marked on fire";
    // The hit had used up its 2 life, so the full value shows it was refilled for the new spawn.
    EXPECT_EQ(zealot.Life(), 2.0f);
}

TEST_F(ZealotTest, AZealotKilledMidAimComesBackWithItsAimOff) {
    // A full second of aiming leaves time to hit it while the aim is on.
    data.zealot.tuning.antecipationTime = 1.0f;
    BuildHazardPool({{"Zealot", 1}});
    engine::GameObject& root = SpawnKind("Zealot");
    Zealot& zealot = Find<Zealot>(root);
    for (int i = 0; i < 200 && !zealot.m_Aim->ActiveSelf(); ++i) {
        Tick();
    }
    ASSERT_TRUE(zealot.m_Aim->ActiveSelf());
    zealot.TakeDamage(2.0f);
    // Cleared by hand while the zealot is in the pool, so finding it true after the spawn shows
    // that enabling sets it.
    zealot.m_CanFire = false;
    SpawnKind("Zealot");
    EXPECT_FALSE(zealot.m_Aim->ActiveSelf());
    EXPECT_FALSE(zealot.m_Particle->ActiveSelf());
    EXPECT_TRUE(zealot.m_CanFire) << "set again whenever it is enabled";
    // The death also ended the attack in progress, so its shot never left.
    EXPECT_TRUE(shots.empty());
}

TEST_F(ZealotTest, TheSetUpTimesTheOrbToTheAimingPause) {
    // Both values differ from those of the fixture, so a leftover would be noticed.
    data.zealot.tuning.antecipationTime = 0.65f;
    data.zealot.tuning.fireRate = 1.75f;
    BuildHazardPool({{"Zealot", 1}});
    Zealot& zealot = Find<Zealot>(SpawnKind("Zealot"));
    // Written after the spawn and replaced one step later, which places the copy in the first
    // frame.
    zealot.m_Orb->startLifetime = 9.0f;
    Tick();
    EXPECT_EQ(zealot.m_Orb->startLifetime, 0.65f);
    EXPECT_EQ(zealot.m_FireRate, 1.75f);
    EXPECT_EQ(zealot.m_AntecipationTime, 0.65f);
}

}  // namespace
}  // namespace dashfall
