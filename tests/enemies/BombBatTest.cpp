/*
 * Times the BombBat's attack cycle frame by frame and checks where its bullets leave. A cycle is a
 * rest of fireRate seconds, a charge effect with a 0.2 s lead, then a ring for antecipationTime
 * seconds, ended by four bullets at once. The bullets are read from the shots list, which keeps
 * their frame, position, heading and damage. Tuning must be written before BuildHazardPool.
 */
#include "enemies/BombBat.h"

#include "HazardTestScene.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;
using testing::Shot;

class BombBatTest : public HazardTestScene {
protected:
    /// Frames from `from` until the next burst, at most `limit`; -1 if none came.
    int FramesUntilBurst(std::size_t& seen, int limit) {
        // The count starts at 1 with the first tick, so the result is the number of frames that
        // passed. The caller moves seen on after checking the new shots; otherwise the next call
        // would return after one frame.
        for (int i = 1; i <= limit; ++i) {
            Tick();
            if (shots.size() > seen) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(BombBatTest, BurstsComeAfterRestChargeAndRingThenEveryCyclePlusAFrame) {
    struct Case {
        float fireRate;
        float antecipationTime;
        int firstBurst;  // frames of 1/60 s after activation
        int period;      // frames between bursts: the cycle plus one frame
    };
    // The first burst comes after fireRate + 0.2 + antecipationTime: 2 + 0.2 + 1 = 3.2 s, or 192
    // frames. With both times at zero, 12 frames of lead and two frames for the empty waits make
    // 14.
    const std::vector<Case> cases = {
        {2.0f, 1.0f, 192, 193},  // 3.2 s
        {0.5f, 0.3f, 60, 61},    // 1.0 s
        {0.0f, 0.0f, 14, 15},    // the 0.2 s lead, and a frame for each empty wait
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        data.bombBat.tuning.fireRate = c.fireRate;
        data.bombBat.tuning.antecipationTime = c.antecipationTime;
        data.bombBat.tuning.damage = 3.0f;
        BuildHazardPool({{"BombBat", 1}});
        SpawnKind("BombBat");

        std::size_t seen = 0;
        EXPECT_EQ(FramesUntilBurst(seen, 400), c.firstBurst) << c.fireRate;
        for (int burst = 0; burst < 3; ++burst) {
            ASSERT_EQ(shots.size() - seen, 4u) << "each burst is exactly four bullets";
            for (std::size_t i = seen; i < shots.size(); ++i) {
                EXPECT_EQ(shots[i].frame, shots[seen].frame) << "all four in the same frame";
                EXPECT_EQ(shots[i].damage, 3.0f) << "with the bat's damage";
            }
            seen = shots.size();
            if (burst < 2) {
                EXPECT_EQ(FramesUntilBurst(seen, 400), c.period) << c.fireRate;
            }
        }
    }
}

TEST_F(BombBatTest, ChargeAndRingShowOnlyBeforeTheBurst) {
    data.bombBat.tuning.fireRate = 2.0f;
    data.bombBat.tuning.antecipationTime = 1.0f;
    BuildHazardPool({{"BombBat", 1}});
    BombBat& bat = Find<BombBat>(SpawnKind("BombBat"));

    struct Moment {
        int frame;  // after activation
        bool charge;
        bool ring;
    };
    // Rest ends at frame 120, the ring follows 12 frames later at 132 and the burst 60 frames
    // after that at 192. The next cycle starts at 193, so its marks are 193 + 120 = 313, 325 and
    // 385.
    const std::vector<Moment> moments = {
        {1, false, false},  {119, false, false}, {120, true, false},  {131, true, false},
        {132, true, true},  {191, true, true},   {192, false, false}, {193, false, false},
        {313, true, false}, {325, true, true},   {385, false, false},
    };
    int frame = 0;
    for (const Moment& m : moments) {
        // The table holds absolute frames, so only the difference is ticked and the rows must stay
        // in rising order.
        Tick(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(bat.m_ChargeParticle->ActiveSelf(), m.charge) << "frame " << m.frame;
        EXPECT_EQ(bat.m_EnergyCircle->ActiveSelf(), m.ring) << "frame " << m.frame;
    }
    EXPECT_EQ(shots.size(), 8u);
}

TEST_F(BombBatTest, EachBulletLeavesItsOwnMuzzleAlongItsHeading) {
    data.bombBat.tuning.fireRate = 0.5f;
    data.bombBat.gunAngles = {0.0f, 90.0f, 180.0f, -90.0f, 45.0f};  // a fifth never fires
    data.bombBat.gunDistance = 0.5f;
    BuildHazardPool({{"BombBat", 1}});
    SpawnKind("BombBat", {2.0f, -1.0f});
    Tick(60);
    struct Muzzle {
        engine::Vector3 at;
        float degrees;
    };
    // Heading 0 points up and angles grow counterclockwise, so 90 degrees puts the muzzle 0.5 to
    // the left of the bat at (2, -1), at (1.5, -1).
    const std::vector<Muzzle> muzzles = {{{2.0f, -0.5f}, 0.0f},
                                         {{1.5f, -1.0f}, 90.0f},
                                         {{2.0f, -1.5f}, 180.0f},
                                         {{2.5f, -1.0f}, -90.0f}};
    ASSERT_EQ(shots.size(), muzzles.size());
    for (std::size_t i = 0; i < muzzles.size(); ++i) {
        EXPECT_NEAR(shots[i].position.x, muzzles[i].at.x, 1e-4f) << i;
        EXPECT_NEAR(shots[i].position.y, muzzles[i].at.y, 1e-4f) << i;
        // Compares headings modulo a full turn, so 270 and -90 count as equal.
        const float diff = std::remainder(shots[i].degrees - muzzles[i].degrees, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 1e-3f) << i;
    }
}

TEST_F(BombBatTest, ABatThatFallsMidChargeComesBackRestedAndUnlit) {
    data.bombBat.tuning.fireRate = 2.0f;
    data.bombBat.tuning.antecipationTime = 1.0f;
    data.bombBat.tuning.life = 2.0f;
    BuildHazardPool({{"BombBat", 1}});
    engine::GameObject& root = SpawnKind("BombBat");
    BombBat& bat = Find<BombBat>(root);
    Tick(150);  // the ring is up
    ASSERT_TRUE(bat.m_EnergyCircle->ActiveSelf());
    bat.TakeDamage(2.0f);
    EXPECT_FALSE(root.ActiveInHierarchy());
    EXPECT_FALSE(bat.m_EnergyCircle->ActiveSelf()) << "no warning shows from the pool";
    EXPECT_FALSE(bat.m_ChargeParticle->ActiveSelf());
    // The burst was due at frame 192; 150 + 100 = 250 frames go past it, so a routine still
    // running would have fired.
    Tick(100);
    EXPECT_TRUE(shots.empty()) << "its routine ended with it";

    SpawnKind("BombBat");
    std::size_t seen = 0;
    // A cycle that went on from where the bat fell would fire after 192 - 150 = 42 frames.
    EXPECT_EQ(FramesUntilBurst(seen, 400), 192) << "the cycle starts over";
}

TEST_F(BombBatTest, TheSetUpCopiesTheTuningAndTheBatNeverMoves) {
    data.bombBat.tuning.fireRate = 1.25f;
    data.bombBat.tuning.antecipationTime = 0.75f;
    BuildHazardPool({{"BombBat", 1}});
    engine::GameObject& root = SpawnKind("BombBat", {-1.0f, 3.0f});
    BombBat& bat = Find<BombBat>(root);
    // Overwritten after the spawn but before the first frame, so the 1.25 read after the tick
    // shows that the set-up copies the value from data.
    bat.m_FireRate = 0.0f;  // as a template without tuning would carry
    Tick();
    EXPECT_EQ(bat.m_FireRate, 1.25f);
    EXPECT_EQ(bat.m_AntecipationTime, 0.75f);
    // With these times the cycle lasts 2.2 s, or 132 frames, so 300 frames include rest, charge
    // and firing.
    Tick(300);
    EXPECT_EQ(root.Position(), (engine::Vector3{-1.0f, 3.0f, 0.0f}));
}

}  // namespace
}  // namespace dashfall
