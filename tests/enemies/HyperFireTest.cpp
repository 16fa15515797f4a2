/*
 * Checks an enemy that cycles through rest, warning and a burst of fire while it steers towards
 * the player. The fixture sets round timings, so phase changes can be given as frame numbers at 60
 * frames a second, and the tests compare flags, emission rates, speed and player life against
 * them. Tuning and the sound setting are written before the pool is built and the enemy spawned.
 * The remaining tests cover what leaving the scene in the middle of a burst resets and what the
 * first frame copies from the tuning.
 */
#include "enemies/HyperFire.h"

#include "HazardTestScene.h"
#include "platform/effects/ParticleSystem.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;

class HyperFireTest : public HazardTestScene {
protected:
    // These times make a cycle of 60 + 30 + 45 = 135 frames, which the frame numbers in the tests
    // rest on. A rotation speed of 0 keeps the heading fixed unless a test changes it.
    void SetUp() override {
        HazardTestScene::SetUp();
        HyperFireScriptable& t = data.hyperFire.tuning;
        t.life = 4.0f;
        t.damage = 1.0f;
        t.moveSpeed = 1.5f;
        t.inChargeMoveSpeed = 3.6f;
        t.rotationSpeed = 0.0f;
        t.timeToCharge = 1.0f;
        t.warningFeedbackTime = 0.5f;
        t.chargeDuration = 0.75f;
    }
};

TEST_F(HyperFireTest, ItSpeedsUpExactlyWhileItsFireBurnsAndWarnsFirst) {
    BuildHazardPool({{"HyperFire", 1}});
    // Starts low because it travels far: of the 340 frames, 250 at 1.5 and 90 at 3.6 units per
    // second add up to 11.65 units.
    engine::GameObject& root = SpawnKind("HyperFire", {0.0f, -6.0f});
    HyperFire& fire = Find<HyperFire>(root);

    // What each frame showed, frame 1 being the first after activation.
    struct Frame {
        float speed;  // world units per second moved this frame
        bool charging;
        bool zone;
        float warning;
        float stream;
    };
    std::vector<Frame> frames;
    engine::Vector3 last = root.Position();
    // Holds the charging state left by the previous frame. Fire starts on frame 90, yet that frame
    // still moves at 1.5 and frame 91 is the first at 3.6; likewise frame 135 still moves at 3.6
    // after the fire has ended.
    bool chargingBefore = false;
    for (int i = 1; i <= 340; ++i) {
        Tick();
        const engine::Vector3 now = root.Position();
        const float speed = (now - last).Magnitude() * 60.0f;
        last = now;
        // The frame's move comes before its routine step: it uses the previous state.
        EXPECT_NEAR(speed, chargingBefore ? 3.6f : 1.5f, 1e-3f) << "frame " << i;
        EXPECT_EQ(fire.m_CurrentSpeed, chargingBefore ? 3.6f : 1.5f) << "frame " << i;
        chargingBefore = fire.m_IsCharging;
        frames.push_back(Frame{speed, fire.m_IsCharging, fire.m_FireDamage->ActiveSelf(),
                               fire.m_Warning->emission.rateOverTime,
                               fire.m_FireCharge->emission.rateOverTime});
    }

    // Phase starts: warning at 1 s, fire 0.5 s later for 0.75 s, 1 s of rest, again.
    struct Phase {
        // Both ends are included. The warning starts at 60, fire at 60 + 30 = 90, rest at 90 + 45
        // = 135 and the next warning at 135 + 60 = 195.
        int from;  // first frame of the phase
        int to;    // last frame
        bool charging;
        float warning;
        float stream;
    };
    const std::vector<Phase> phases = {
        {1, 59, false, 0.0f, 0.0f},     {60, 89, false, 20.0f, 0.0f},
        {90, 134, true, 0.0f, 300.0f},  {135, 194, false, 0.0f, 0.0f},
        {195, 224, false, 20.0f, 0.0f}, {225, 269, true, 0.0f, 300.0f},
        {270, 329, false, 0.0f, 0.0f},  {330, 340, false, 20.0f, 0.0f},
    };
    for (const Phase& p : phases) {
        for (int i = p.from; i <= p.to; ++i) {
            // Frames are numbered from 1, the vector from 0.
            const Frame& f = frames[static_cast<std::size_t>(i - 1)];
            ASSERT_EQ(f.charging, p.charging) << "frame " << i;
            ASSERT_EQ(f.zone, p.charging) << "the damage zone burns with the fire, frame " << i;
            ASSERT_EQ(f.warning, p.warning) << "frame " << i;
            ASSERT_EQ(f.stream, p.stream) << "frame " << i;
        }
    }
}

// The heading is blended with the offset to the player, which is not normalized first, so distance
// adds weight. With speed 6 the factor is 6 / 60 = 0.1: up (0, 1) and offset (3, 0) give (0.3,
// 0.9), while offset (30, 0) gives (3, 0.9), a much sharper turn. For the player behind, (0, 0.9)
// + (0, -0.2) = (0, 0.7) still points up.
TEST_F(HyperFireTest, ItSteersTowardsThePlayerFasterTheFartherItIs) {
    struct Case {
        engine::Vector3 player;
        float rotationSpeed;
        engine::Vector2 up;  // heading after one frame, from straight up at the origin
    };
    const std::vector<Case> cases = {
        {{3.0f, 0.0f}, 6.0f, engine::Vector2{0.3f, 0.9f}.Normalized()},
        {{30.0f, 0.0f}, 6.0f, engine::Vector2{3.0f, 0.9f}.Normalized()},
        {{0.0f, -2.0f}, 6.0f, {0.0f, 1.0f}},     // behind it: the heading only shortens
        {{-3.0f, 4.0f}, 120.0f, {-0.6f, 0.8f}},  // a factor over 1 points straight at it
        {{3.0f, 0.0f}, 0.0f, {0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        data.hyperFire.tuning.rotationSpeed = c.rotationSpeed;
        // Standing still at the origin makes the offset equal to the player's position.
        data.hyperFire.tuning.moveSpeed = 0.0f;
        BuildHazardPool({{"HyperFire", 1}});
        AddPlayer(c.player);
        engine::GameObject& root = SpawnKind("HyperFire");
        Tick();
        const engine::Vector2 up = root.Up().xy();
        EXPECT_NEAR(up.x, c.up.x, 1e-4f) << c.player.x << "," << c.player.y;
        EXPECT_NEAR(up.y, c.up.y, 1e-4f) << c.player.x << "," << c.player.y;
    }
}

TEST_F(HyperFireTest, ItsFireHurtsThePlayerOncePerBreath) {
    // Both speeds are 0, otherwise the fire would drift off the player between the two bursts.
    data.hyperFire.tuning.moveSpeed = 0.0f;
    data.hyperFire.tuning.inChargeMoveSpeed = 0.0f;
    BuildHazardPool({{"HyperFire", 1}});
    // In the middle of the fire's reach, clear of the body.
    Player& player = AddPlayer({0.0f, 0.45f + 1.1f}, 5.0f);
    SpawnKind("HyperFire");
    struct Check {
        int frame;
        float life;
    };
    // Frame 89 is the last before the first burst and 92 lies just inside it. Frame 200 shows that
    // the rest of that burst took no further life, and 230 lies inside the second burst, which
    // starts at 225.
    const std::vector<Check> checks = {{89, 5.0f}, {92, 4.0f}, {200, 4.0f}, {230, 3.0f}};
    int frame = 0;
    for (const Check& c : checks) {
        // The frames in the table count from the spawn, so the difference to the last check is
        // stepped.
        Tick(c.frame - frame);
        frame = c.frame;
        EXPECT_EQ(player.Life(), c.life) << "frame " << c.frame;
    }
}

TEST_F(HyperFireTest, LeavingTheSceneMidFireEndsItAndTheNextSpawnRestsFirst) {
    BuildHazardPool({{"HyperFire", 1}});
    engine::GameObject& root = SpawnKind("HyperFire");
    HyperFire& fire = Find<HyperFire>(root);
    // Frame 100 lies inside the burst of frames 90 to 134.
    Tick(100);
    ASSERT_TRUE(fire.m_IsCharging);
    fire.TakeDamage(4.0f);
    EXPECT_FALSE(root.ActiveInHierarchy());
    EXPECT_FALSE(fire.m_IsCharging);
    EXPECT_FALSE(fire.m_FireDamage->ActiveSelf());

    // A second hit in the same frame leaves it with no life in the pool: its next hit,
    // however small, kills it like any enemy.
    fire.TakeDamage(4.0f);
    ASSERT_LE(fire.Life(), 0.0f);
    SpawnKind("HyperFire");
    Tick(59);
    EXPECT_EQ(fire.m_Warning->emission.rateOverTime, 0.0f) << "rests first";
    Tick();
    EXPECT_EQ(fire.m_Warning->emission.rateOverTime, 20.0f);
    // The counter already holds the earlier kill, so the check below is relative to this value.
    const std::int32_t defeated = SpawnController::EnemiesDefeated;
    fire.TakeDamage(0.5f);
    EXPECT_FALSE(root.ActiveInHierarchy());
    EXPECT_EQ(SpawnController::EnemiesDefeated, defeated + 1);
    // Life is refilled by the death, not by the spawn, which is why the weak hit above was enough.
    EXPECT_EQ(fire.Life(), 4.0f);
}

TEST_F(HyperFireTest, TheSetUpCopiesTheTuningAndTimesTheOrbToTheWarning) {
    BuildHazardPool({{"HyperFire", 1}});
    HyperFire& fire = Find<HyperFire>(SpawnKind("HyperFire"));
    // Wrong values written after the spawn: finding the tuning in their place one frame later
    // shows that the copy happens on the first frame.
    fire.m_ChargeOrb->startLifetime = 9.0f;
    fire.m_MoveSpeed = 0.0f;
    Tick();
    EXPECT_EQ(fire.m_ChargeOrb->startLifetime, 0.5f);
    EXPECT_EQ(fire.m_MoveSpeed, 1.5f);
    EXPECT_EQ(fire.m_InChargeMoveSpeed, 3.6f);
    EXPECT_EQ(fire.m_TimeToCharge, 1.0f);
    EXPECT_EQ(fire.m_WarningFeedbackTime, 0.5f);
    EXPECT_EQ(fire.m_ChargeLifeTime, 0.75f);
}

TEST_F(HyperFireTest, TheFireSoundPlaysUnlessSoundIsOff) {
    for (const bool soundOn : {true, false}) {
        TearDown();
        SetUp();
        store.SetInt("Sound", soundOn ? 1 : 0);
        BuildHazardPool({{"HyperFire", 1}});
        HyperFire& fire = Find<HyperFire>(SpawnKind("HyperFire"));
        // The burst starts on frame 90, so frame 89 must still be silent in both cases.
        Tick(89);
        EXPECT_FALSE(fire.m_Audio->IsPlaying());
        Tick();
        EXPECT_EQ(fire.m_Audio->IsPlaying(), soundOn);
    }
}

}  // namespace
}  // namespace dashfall
