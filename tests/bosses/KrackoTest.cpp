/*
 * Fights Kracko in the boss arena by damaging its parts directly and stepping frames. Its four
 * tentacles guard the body: while one lives the body's collider is off, and the last death opens
 * the second phase. Killing the body starts a slow-motion sequence that pays out, counts the boss
 * off and returns control to the player. Some tests call TearDown and SetUp midway to get a fresh
 * arena, after which references into the old one must not be used.
 */
#include "bosses/Kracko.h"

#include "BossTestScene.h"
#include "bosses/KrackoTentacle.h"
#include "platform/physics/BoxCollider2D.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/SavedDate.h"

#include <cmath>

namespace dashfall {
namespace {

using testing::BossTestScene;

class KrackoTest : public BossTestScene {
protected:
    // Needs a fresh SetUp for each call, because it builds a whole arena. Data in `bosses` must be
    // changed before it.
    Kracko& Boss(engine::Vector3 at = {}) {
        engine::GameObject& root = SpawnBoss("Kracko", at);
        Kracko* k = root.GetComponentInChildren<Kracko>();
        EXPECT_NE(k, nullptr);
        Tick();  // the first frame: the set-up
        return *k;
    }
    // Hits the first `count` tentacles from index 0, dead ones included, for far more than their
    // 30 life.
    void KillTentacles(Kracko& k, int count) {
        for (int i = 0; i < count; ++i) {
            k.m_Tentacles[static_cast<std::size_t>(i)]->TakeDamage(1000.0f);
        }
    }
    /// Degrees the body turns in one frame.
    float TurnInOneFrame(Kracko& k) {
        const float before = k.gameObject().Rotation().ZAngle();
        Tick();
        float d = k.gameObject().Rotation().ZAngle() - before;
        // The angle wraps at a full turn: from 359.8 to 0.3 the difference is -359.5, and adding
        // 360 gives the real 0.5.
        if (d < -180.0f) {
            d += 360.0f;
        }
        return d;
    }
};

TEST_F(KrackoTest, TheBodyCannotBeHitWhileATentacleLivesAndOpensAtTheFourthTentaclesDeath) {
    Kracko& k = Boss();
    ASSERT_EQ(k.m_Tentacles.size(), 4u);
    EXPECT_FLOAT_EQ(k.InitialLife(), 40.0f + 4 * 30.0f) << "the bar shows body and tentacles";
    EXPECT_FALSE(k.m_BoxCollider->IsEnabled());
    // A dash through the body touches nothing: the machine's contact finds no collider.
    player->gameObject().SetPosition(k.gameObject().Position());
    Tick(2);
    EXPECT_FLOAT_EQ(k.Life(), k.InitialLife());

    KillTentacles(k, 3);
    EXPECT_FALSE(k.m_BoxCollider->IsEnabled());
    EXPECT_FALSE(k.InSecondPhase());
    // Tentacles 0 to 2 are hit a second time here; the count still ends at 0, so a dead one is not
    // taken off twice.
    KillTentacles(k, 4);
    EXPECT_TRUE(k.m_BoxCollider->IsEnabled()) << "hittable at once";
    EXPECT_TRUE(k.InSecondPhase());
    EXPECT_EQ(k.TentaclesLeft(), 0);
}

TEST_F(KrackoTest, ATentacleHitCountsInFullAgainstTheBossWhateverItHadLeft) {
    Kracko& k = Boss();
    const float total = k.Life();
    KrackoTentacle& t = *k.m_Tentacles[0];
    t.TakeDamage(50.0f);
    // The boss drops from 160 to 110, not to 130: the 20 beyond the tentacle's own life count as
    // well.
    EXPECT_FLOAT_EQ(k.Life(), total - 50.0f);
    EXPECT_FALSE(t.gameObject().ActiveInHierarchy()) << "30 life hit for 50 dies";
    EXPECT_EQ(k.TentaclesLeft(), 3);
    EXPECT_FLOAT_EQ(bar->ActiveFill(), (total - 50.0f) / total) << "the bar after the hit";
}

TEST_F(KrackoTest, TheSpinGrowsWithTheNumberOfShootingTentacles) {
    Kracko& k = Boss();
    // Each advance of a frame is 1/60 s: rotationSpeed 30 per tentacle is 0.5 degrees.
    EXPECT_NEAR(TurnInOneFrame(k), 0.0f, 1e-3f);
    KillTentacles(k, 3);
    // Tentacle 3 is the one left alive. Its routine is started on the boss, so the boss runs it.
    k.StartCoroutine(k.m_Tentacles[3]->Shoot());
    EXPECT_NEAR(TurnInOneFrame(k), 0.5f, 0.02f);

    TearDown();
    SetUp();
    Kracko& k4 = Boss();
    for (KrackoTentacle* t : k4.m_Tentacles) {
        k4.StartCoroutine(t->Shoot());
    }
    EXPECT_EQ(k4.ShootingTentacles(), 4);
    // Four tentacles at 30 degrees per second give 120, which is 2 degrees a frame; with three
    // left it is 1.5.
    EXPECT_NEAR(TurnInOneFrame(k4), 2.0f, 0.05f);
    // A tentacle's share ends with its death.
    k4.m_Tentacles[0]->TakeDamage(1000.0f);
    EXPECT_NEAR(TurnInOneFrame(k4), 1.5f, 0.05f);
}

TEST_F(KrackoTest, TheFirstSecondPhaseGlideWaitsMoveCoolDown2) {
    Kracko& k = Boss();
    KillTentacles(k, 4);
    const engine::Vector3 at = k.m_Parent->Position();
    // Stops 0.1 s short of the 2 s wait; the next step goes to 2.4 s, well past it.
    TickSeconds(bosses.kracko.asset.moveCoolDown_2 - 0.1);
    EXPECT_LT(engine::Distance(k.m_Parent->Position(), at), 1e-4f) << "still before the wait ends";
    TickSeconds(0.5);
    EXPECT_GT(engine::Distance(k.m_Parent->Position(), at), 1e-3f) << "the glide has begun";
}

TEST_F(KrackoTest, AGlideFromTheOriginGoesFarAndOneFromFarReturnsToTheOrigin) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Set after SetUp, which refills `bosses`, and before Boss, which builds from it.
        bosses.kracko.asset.moveCoolDown_1 = 0.0f;
        // At 1000 units a second a frame covers about 16.7, so each change of position is a whole
        // glide.
        bosses.kracko.asset.moveSpeed = 1000.0f;  // arrives in a frame
        bosses.kracko.tentacle.fireLoop = 0;
        engine::Random::InitState(seed);
        Kracko& k = Boss({0.0f, 0.0f, 0.0f});
        engine::GameObject& root = *k.m_Parent;
        // The first glide starts after the 2 s opening wait.
        std::vector<engine::Vector3> stops{root.Position()};
        // Gives up after 12 s, so a boss that stops moving fails the count below instead of
        // looping on.
        for (int f = 0; f < 60 * 12 && stops.size() < 5; ++f) {
            Tick();
            if (engine::Distance(root.Position(), stops.back()) > 1e-3f) {
                stops.push_back(root.Position());
            }
        }
        ASSERT_GE(stops.size(), 4u);
        for (std::size_t i = 1; i < stops.size(); ++i) {
            const float fromOrigin = engine::Distance(stops[i - 1], engine::Vector3{});
            // A glide from within 3 units of the origin must cover at least 3, and one from
            // farther out must end at the origin. The 0.11 allows for stopping just short of the
            // target.
            if (fromOrigin >= 3.0f) {
                EXPECT_LT(engine::Distance(stops[i], engine::Vector3{}), 0.11f) << i;
            } else {
                EXPECT_GE(engine::Distance(stops[i], stops[i - 1]), 3.0f - 0.11f) << i;
            }
        }
    }
}

TEST_F(KrackoTest, AKilledKrackoPaysItsValueTwiceTheFirstTimeDoubledUnderTheDoubleReward) {
    struct Case {
        bool doubleReward;
        std::int32_t paid;
    };
    // With a value of 100, the plain case pays 100 + 100. The double reward doubles only the first
    // payment: 200 + 100.
    for (const Case c : {Case{false, 200}, Case{true, 300}}) {
        SCOPED_TRACE(c.doubleReward);
        TearDown();
        SetUp();
        if (c.doubleReward) {
            // An expiry one day ahead means the reward is still running during the fight.
            SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE.Set(SavedDate::UtcNow().AddDays(1));
        }
        Kracko& k = Boss();
        KillTentacles(k, 4);
        // Cleared after the tentacles fall, so anything paid for them stays out of the sum.
        GameController::DataCurrency = 0;
        k.TakeDamage(1000.0f);
        EXPECT_EQ(engine::Time::TimeScale(), 0.2f);
        EXPECT_FALSE(player->CanMove());
        // 0.5 s at a scale of 0.2 takes 2.5 s of frames; the extra 0.1 s lets the sequence finish.
        TickSeconds(2.6);  // 0.5 s of game time at a fifth of the speed
        EXPECT_EQ(GameController::DataCurrency, c.paid);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_TRUE(player->CanMove());
        EXPECT_FALSE(k.m_Parent->ActiveInHierarchy());
        EXPECT_EQ(SpawnController::EnemiesDefeated, 1);
        // The life is full again after the death, so the pooled boss is ready for another fight.
        EXPECT_FLOAT_EQ(k.Life(), k.InitialLife());
        EXPECT_EQ(SpawnController::EnemiesOnScreen, 0) << "counted off once";
    }
}

TEST_F(KrackoTest, AMinionAliveWhenTheBossFallsStillHoldsTheWave) {
    Kracko& k = Boss();
    ++SpawnController::EnemiesOnScreen;  // a hunter called in
    KillTentacles(k, 4);
    k.TakeDamage(1000.0f);
    TickSeconds(3.0);
    // Boss and hunter make 2, and the death takes off only the boss.
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 1);
}

TEST_F(KrackoTest, AMachineThatDiesDuringTheDeathSlowMotionStaysStill) {
    Kracko& k = Boss();
    KillTentacles(k, 4);
    k.TakeDamage(1000.0f);
    Player::IsDead = true;
    // Set again after the boss's death has begun: the end of that sequence gives movement back,
    // and must not do so to a dead player.
    player->SetCanMove(false);
    TickSeconds(3.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(player->CanMove());
}

TEST_F(KrackoTest, AfterItsDeathNoRoutineOfTheBossRuns) {
    Kracko& k = Boss();
    for (KrackoTentacle* t : k.m_Tentacles) {
        k.StartCoroutine(t->Shoot());
    }
    KillTentacles(k, 4);
    TickSeconds(0.5);
    k.TakeDamage(1000.0f);
    TickSeconds(3.0);
    // The shooting routines were started on the boss, so the tentacles' deaths alone do not show
    // that they ended; this count does.
    EXPECT_EQ(k.LiveRoutineCount(), 0u);
    EXPECT_FALSE(bar->gameObject().ActiveSelf()) << "the bar hides with its boss";
}

}  // namespace
}  // namespace dashfall
